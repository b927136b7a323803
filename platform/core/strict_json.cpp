#include "platform/core/strict_json.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace fw {

namespace {

using Json = nlohmann::ordered_json;

// Builds the document from the parser's events. An ordered object already looks for the key
// when one is added, so that search is also the duplicate check: no set of keys per object.
class StrictDom {
  public:
    explicit StrictDom(Json& root) : root_(root) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(std::int64_t v) { return put(v); }
    bool number_unsigned(std::uint64_t v) { return put(v); }
    bool number_float(double v, const std::string&) { return put(v); }
    bool string(std::string& v) { return put(std::move(v)); }
    bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) {
        open_.push_back(place(Json::value_t::object));
        return true;
    }
    bool key(std::string& k) {
        auto& object = open_.back()->get_ref<Json::object_t&>();
        auto [at, fresh] = object.emplace(k, nullptr);
        if (!fresh) throw DuplicateJsonKey("duplicate key '" + k + "'");
        element_ = &at->second;
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        open_.push_back(place(Json::value_t::array));
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

  private:
    template <class V>
    bool put(V&& v) {
        place(std::forward<V>(v));
        return true;
    }
    // The new value's place: the root, the end of the open list, or the key just read.
    template <class V>
    Json* place(V&& v) {
        if (open_.empty()) {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        Json& top = *open_.back();
        if (top.is_array()) {
            auto& list = top.get_ref<Json::array_t&>();
            list.emplace_back(std::forward<V>(v));
            return &list.back();
        }
        *element_ = Json(std::forward<V>(v));
        return element_;
    }

    Json& root_;
    std::vector<Json*> open_;  // The objects and lists being read, innermost last.
    Json* element_ = nullptr;  // The value of the key just read.
};

// A text position that reports where the parser has got to, for the paced parse.
struct TrackedChar {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    const char** reached = nullptr;

    reference operator*() const { return *at; }
    TrackedChar& operator++() {
        *reached = ++at;
        return *this;
    }
    TrackedChar operator++(int) {
        TrackedChar before = *this;
        ++*this;
        return before;
    }
    bool operator==(const TrackedChar& o) const { return at == o.at; }
};

// The events of the strict document, with a report of the text read every so many events.
class PacedDom : public StrictDom {
  public:
    PacedDom(Json& root, const char* start, const std::function<void(std::size_t)>& read)
        : StrictDom(root), reported_(start), reached_(start), read_(read) {}

    const char** reached() { return &reached_; }

    bool null() { return tick() && StrictDom::null(); }
    bool boolean(bool v) { return tick() && StrictDom::boolean(v); }
    bool number_integer(std::int64_t v) { return tick() && StrictDom::number_integer(v); }
    bool number_unsigned(std::uint64_t v) { return tick() && StrictDom::number_unsigned(v); }
    bool number_float(double v, const std::string& s) {
        return tick() && StrictDom::number_float(v, s);
    }
    bool string(std::string& v) { return tick() && StrictDom::string(v); }
    bool start_object(std::size_t n) { return tick() && StrictDom::start_object(n); }
    bool start_array(std::size_t n) { return tick() && StrictDom::start_array(n); }

  private:
    static constexpr int kEventsPerReport = 32;
    bool tick() {
        if (++events_ < kEventsPerReport) return true;
        events_ = 0;
        auto bytes = static_cast<std::size_t>(reached_ - reported_);
        reported_ = reached_;
        read_(bytes);
        return true;
    }

    int events_ = 0;
    const char* reported_;
    const char* reached_;
    const std::function<void(std::size_t)>& read_;
};

}  // namespace

nlohmann::ordered_json parseStrictJson(const std::string& text) {
    Json root;
    StrictDom dom(root);
    Json::sax_parse(text.data(), text.data() + text.size(), &dom);
    return root;
}

nlohmann::ordered_json parseStrictJson(const std::string& text,
                                       const std::function<void(std::size_t)>& read) {
    if (!read) return parseStrictJson(text);
    Json root;
    PacedDom dom(root, text.data(), read);
    TrackedChar first{text.data(), dom.reached()}, last{text.data() + text.size(), dom.reached()};
    Json::sax_parse(first, last, &dom);
    return root;
}

}  // namespace fw
