/*
 * Runs the encrypt and decrypt commands inside the test process, with string streams in place of
 * the standard ones, and checks exit status, output and error text. Results are also compared with
 * direct StringCipher calls, so an error made alike by both commands would still show. The fixture
 * gives the tests a scratch folder for documents and pass files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "apps/kzvtool/commands.h"
#include "startup/cipher/pass_phrase.h"
#include "startup/cipher/string_cipher.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out, err;
};

// Takes the command as a function pointer so that one helper serves both. With the default input
// the command meets end of input at once.
Outcome run(int (*cmd)(const kzv::Args&, std::istream&, std::ostream&, std::ostream&),
            const kzv::Args& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    int status = cmd(args, in, out, err);
    return {status, out.str(), err.str()};
}

class KzvtoolCipher : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("kzvtool_cipher_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name can repeat between runs, so anything left by a run that never reached
        // TearDown is cleared first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }
    std::string write(const char* name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. Binary mode keeps line endings such as \r\n as given.
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    static std::string read(const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }

    fs::path dir_;
};

// Holds multi-byte UTF-8 and a final newline, so a changed encoding or a lost last byte breaks the
// comparison.
const std::string kDocument =
    "<Config><IDs AdmobBanner=\"ca-app-pub-1\" Grüße=\"農場\"/></Config>\n";

TEST_F(KzvtoolCipher, StreamsRoundTripUnderThePassPhraseInForce) {
    Outcome enc = run(kzv::cmdEncrypt, {}, kDocument);
    ASSERT_EQ(enc.status, 0) << enc.err;
    EXPECT_EQ(StringCipher::Decrypt(enc.out, cipherPasswords()), kDocument);
    // The two dashes name the input and output streams explicitly; the encryption above used them
    // by default.
    Outcome dec = run(kzv::cmdDecrypt, {"-", "-"}, enc.out);
    EXPECT_EQ(dec.status, 0) << dec.err;
    EXPECT_EQ(dec.out, kDocument);
}

TEST_F(KzvtoolCipher, FilesAndPassFile) {
    // Only the first line counts, without its \r\n. The direct decryption below uses the bare
    // phrase and would fail if the \r became part of it.
    const std::string pass = write("pass.txt", "FilePass0123abcd\r\nsecond line ignored\n");
    const std::string plain = write("doc.xml", kDocument);
    Outcome enc = run(kzv::cmdEncrypt, {"--pass-file", pass, plain, path("doc.txt")});
    ASSERT_EQ(enc.status, 0) << enc.err;
    EXPECT_TRUE(enc.out.empty());
    EXPECT_EQ(StringCipher::Decrypt(read(path("doc.txt")), "FilePass0123abcd"), kDocument);

    // Here the option follows the file name, and with no second file the result goes to the output
    // stream.
    Outcome dec = run(kzv::cmdDecrypt, {path("doc.txt"), "--pass-file", pass});
    EXPECT_EQ(dec.status, 0) << dec.err;
    EXPECT_EQ(dec.out, kDocument);
    EXPECT_EQ(dec.err.find("FilePass0123abcd"), std::string::npos);
}

TEST_F(KzvtoolCipher, FailuresNameWhatIsWrong) {
    const std::string pass = write("pass.txt", "RightPass0123abc\n");
    const std::string wrongPass = write("wrong.txt", "WrongPass0123abc\n");
    // write returns the path, so sealed names the encrypted file, and the wrong pass phrase case
    // expects that path in the error.
    const std::string sealed =
        write("doc.txt", StringCipher::Encrypt(kDocument, "RightPass0123abc"));
    const std::string empty = write("empty.txt", "\n");
    // The byte e9 is é in Latin-1, but in UTF-8 it opens a three-byte sequence that never comes.
    const std::string latin1 = write("latin1.xml", "caf\xe9");
    struct Case {
        const char* what;
        decltype(&kzv::cmdDecrypt) cmd;
        kzv::Args args;
        std::string input;
        // 1 when the work itself fails, 2 when the command line is wrong.
        int status;
        std::string errPart;
    };
    const Case cases[] = {
        {"wrong pass phrase", kzv::cmdDecrypt, {"--pass-file", wrongPass, sealed}, "", 1, sealed},
        {"damaged text", kzv::cmdDecrypt, {"--pass-file", pass}, "not*base64", 1, "Base64"},
        {"missing input file",
         kzv::cmdDecrypt,
         {"--pass-file", pass, path("absent.txt")},
         "",
         1,
         "cannot read " + path("absent.txt")},
        {"missing pass file",
         kzv::cmdEncrypt,
         {"--pass-file", path("nopass")},
         "x",
         1,
         "pass file " + path("nopass")},
        {"empty pass file", kzv::cmdEncrypt, {"--pass-file", empty}, "x", 1, "empty"},
        {"plain text not UTF-8", kzv::cmdEncrypt, {"--pass-file", pass, latin1}, "", 1, "UTF-8"},
        {"unwritable output",
         kzv::cmdEncrypt,
         {"--pass-file", pass, "-", path("no/such/dir")},
         "x",
         1,
         "cannot write"},
        {"pass file without name", kzv::cmdDecrypt, {"--pass-file"}, "", 2, "usage"},
        {"unknown option", kzv::cmdEncrypt, {"--key", "abc"}, "", 2, "--key"},
        {"three files", kzv::cmdEncrypt, {"a", "b", "c"}, "", 2, "too many"},
    };
    for (const auto& c : cases) {
        Outcome r = run(c.cmd, c.args, c.input);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << c.what << ": " << r.err;
        // A failure must leave the output empty and must not repeat a pass phrase in its message.
        EXPECT_TRUE(r.out.empty()) << c.what;
        EXPECT_EQ(r.err.find("RightPass0123abc"), std::string::npos) << c.what;
        EXPECT_EQ(r.err.find("WrongPass0123abc"), std::string::npos) << c.what;
    }
    EXPECT_FALSE(fs::exists(path("no/such/dir")));
}

TEST_F(KzvtoolCipher, FailedDecryptLeavesNoOutputFile) {
    const std::string pass = write("pass.txt", "RightPass0123abc\n");
    // AAAA is well-formed Base64 for three zero bytes, unlike the damaged text in the table above.
    Outcome r = run(kzv::cmdDecrypt, {"--pass-file", pass, "-", path("out.xml")}, "AAAA");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(fs::exists(path("out.xml")));
}

}  // namespace
