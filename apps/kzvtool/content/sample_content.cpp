/*
 * Generates the sample tree: checks the options, clears the two output folders, then encrypts
 * texts, encodes pictures and stores each result through TreeWriter. TreeWriter turns empty data
 * and stream errors into a reason and a false return, and the chained && in writeSampleContent
 * stops at the first one. Validation comes before the clearing, so bad options leave an earlier
 * tree as it was, whereas a later failure leaves a partial one.
 */
#include "apps/kzvtool/content/sample_content.h"

#include <fstream>
#include <system_error>

#include "apps/kzvtool/content/documents.h"
#include "apps/kzvtool/content/image_files.h"
#include "apps/kzvtool/content/pictures.h"
#include "apps/kzvtool/content/promo_gif.h"
#include "startup/cipher/string_cipher.h"

namespace kzv {

namespace fs = std::filesystem;

namespace {

// Writes files below one root and keeps the caller's records. It does not own written or error;
// either may be null, and that record is then skipped.
class TreeWriter {
  public:
    TreeWriter(const fs::path& dir, std::vector<std::string>* written, std::string* error)
        : dir_(dir), written_(written), error_(error) {}

    bool write(const std::string& relative, std::string_view bytes) {
        // The encoders report failure as empty data, so it is caught here and no empty file is
        // created.
        if (bytes.empty()) return fail("cannot encode " + relative);
        fs::path p = dir_ / relative;
        std::error_code ec;
        // ec is not examined: if the folder is missing, the stream fails to open and the check
        // after close reports it.
        fs::create_directories(p.parent_path(), ec);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing flushes the buffered bytes, so a full disk shows in the stream state only after
        // this call. The check has to follow it.
        out.close();
        if (!out) return fail("cannot write " + p.string());
        // Added only after success, so on failure the list still tells which files were completed.
        if (written_) written_->push_back(relative);
        return true;
    }
    bool write(const std::string& relative, const std::vector<uint8_t>& bytes) {
        return write(relative,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // Returns false in every case, which lets callers record a reason and leave in one return
    // statement.
    bool fail(std::string reason) {
        if (error_) *error_ = std::move(reason);
        return false;
    }

  private:
    fs::path dir_;
    std::vector<std::string>* written_;
    std::string* error_;
};

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The newline goes between lines only: two words give "a\nb" with none at the end, and an
        // empty list gives an empty string.
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace

// Repeats the names used in writeSampleContent, so a file added there must be added here as well.
// The orders differ: the unprefixed LoadText.txt is last here but is written third.
std::vector<std::string> shippedFileNames(std::string_view gameId) {
    std::vector<std::string> names;
    for (const char* f :
         {"UserDetails.xml", "LoadText.txt", "Disclaimer.png", "ConsentS1.jpg", "ConsentS2.jpg",
          "PrivacyPanel.jpg", "WithDrawpanel.jpg", "UserSplash.jpg", "UserContent.txt"})
        names.push_back(std::string(gameId) + f);
    names.push_back("LoadText.txt");
    return names;
}

std::vector<std::string> sampleLoadingWords() {
    return {
        "Oiling the tractor",   "Sharpening the plough", "Filling the seed drill",
        "Checking the weather", "Watering the fields",   "Counting the harvest",
        "Waking up the farmer",
    };
}

std::string samplePrivacyText() {
    return "Privacy Policy\n\n"
           "Fieldwork Games makes this game. We do not ask for your name, address or contacts.\n\n"
           "To show advertising and to learn how the game is played, the game and its "
           "advertising and analytics partners may use an advertising identifier of your "
           "device, its model and language, and events such as levels started and completed.\n\n"
           "You can withdraw your consent at any time from the main menu; the game then asks "
           "again at the next start.\n\n"
           "Questions: privacy@fieldwork.example";
}

bool writeSampleContent(const SampleContentOptions& options, std::vector<std::string>* written,
                        std::string* error) {
    TreeWriter w(options.dir, written, error);
    const SampleSite& site = options.site;
    // The game id becomes part of file paths, and the folders below are deleted, so all three
    // checks have to come first.
    if (!validServerUrl(site.serverUrl)) return w.fail("bad server URL " + site.serverUrl);
    if (!validGameId(site.gameId)) return w.fail("bad game id " + site.gameId);
    if (options.passPhrase.empty()) return w.fail("no pass phrase");

    std::error_code ec;
    for (const char* sub : {"streaming", "server"}) {
        // A folder that does not exist is not an error for remove_all, so a first run passes. If
        // clearing "server" fails, "streaming" is already gone.
        fs::remove_all(options.dir / sub, ec);
        if (ec) return w.fail("cannot clear " + (options.dir / sub).string());
    }

    auto encrypt = [&](std::string_view plain) {
        return StringCipher::Encrypt(plain, options.passPhrase);
    };
    const std::string s = "streaming/" + site.gameId;
    // Encrypted once and written twice, so the prefixed and unprefixed files are identical byte
    // for byte.
    const std::string words = encrypt(joinLines(sampleLoadingWords()));
    // The argument of each write is evaluated only if the previous write succeeded, so nothing
    // more is drawn or encrypted after a failure, and error keeps the first reason.
    bool ok = w.write(s + "UserDetails.xml", encrypt(localDocument(site))) &&
              w.write(s + "LoadText.txt", words) && w.write("streaming/LoadText.txt", words) &&
              w.write(s + "Disclaimer.png", disclaimerPicture().encodePNG()) &&
              w.write(s + "ConsentS1.jpg", encodeJpeg(consentPicture(false))) &&
              w.write(s + "ConsentS2.jpg", encodeJpeg(consentPicture(true))) &&
              w.write(s + "PrivacyPanel.jpg", encodeJpeg(privacyPanelPicture())) &&
              w.write(s + "WithDrawpanel.jpg", encodeJpeg(withdrawPanelPicture())) &&
              w.write(s + "UserSplash.jpg", encodeJpeg(userSplashPicture())) &&
              w.write(s + "UserContent.txt", encrypt(samplePrivacyText())) &&
              w.write("server/" + site.accountPath(), encrypt(accountDocument(site))) &&
              w.write("server/" + site.globalPath(), encrypt(globalDocument(site)));
    for (const auto& p : samplePromotions()) {
        // Once ok is false the remaining rounds do nothing. A full run writes 12 files above and
        // three for each of the ten promotions, 42 in total.
        ok = ok && w.write("server/" + SampleSite::iconPath(p), promoIcon(p).encodePNG()) &&
             w.write("server/" + SampleSite::gifPath(p), promoGifFile(p)) &&
             w.write("server/" + SampleSite::fullScreenPath(p), promoFullScreen(p).encodePNG());
    }
    return ok;
}

}  // namespace kzv
