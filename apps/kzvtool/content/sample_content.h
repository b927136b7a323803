#pragma once
// Writes a complete sample publisher content tree:
//
//   DIR/streaming/   what ships in the game's streaming assets, each file named with the game id
//                    as prefix: UserDetails.xml (encrypted local document), LoadText.txt
//                    (encrypted loading words; also unprefixed, as non-Android builds read it),
//                    Disclaimer.png, ConsentS1.jpg, ConsentS2.jpg, PrivacyPanel.jpg,
//                    WithDrawpanel.jpg, UserSplash.jpg and UserContent.txt (encrypted privacy
//                    text).
//   DIR/server/      the folder to serve at the server URL: the encrypted account and global
//                    documents and the promotion media (layout in sample_site.h).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "apps/kzvtool/content/sample_site.h"

namespace kzv {

struct SampleContentOptions {
    std::filesystem::path dir;
    SampleSite site;
    std::string passPhrase;  // Every encrypted file uses it.
};

// The file names of DIR/streaming for a game id, in a fixed order.
std::vector<std::string> shippedFileNames(std::string_view gameId);

// The loading words and the privacy text, before encryption.
std::vector<std::string> sampleLoadingWords();
std::string samplePrivacyText();

// Replaces DIR/streaming and DIR/server with a fresh tree (nothing else under DIR is touched).
// Returns the written files relative to DIR in `written`; false with a reason in `error` when
// a picture cannot be encoded or a file cannot be written.
bool writeSampleContent(const SampleContentOptions& options, std::vector<std::string>* written,
                        std::string* error);

}  // namespace kzv
