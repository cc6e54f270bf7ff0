// The qel-cipher program, run as a script or a user would run it.

#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "platform/crypto/Base64.h"
#include "qel/Version.h"

namespace {

namespace fs = std::filesystem;

// Runs the built qel-cipher program through the shell and checks what it leaves behind: its exit
// status, standard output and standard error. The fixture gives each test a temporary folder of
// its own, and run() passes the input and takes the output through files in it. Texts the tool
// encrypts here are checked by decrypting them again, while fixed vectors and fixed cipher texts
// tie decryption to known results. The failure tests hold it to one line on standard error, with
// status 2 for usage errors and 1 for texts it cannot decrypt or output it cannot write.
struct ToolRun {
    // The tool's exit code, or -1 when the process did not exit normally. A shell that cannot find
    // the program gives 127, so a missing binary shows as a wrong status.
    int status;
    std::string out;
    std::string err;
};

class CipherTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Unique per process too: two builds' suites may run at the same time on one machine.
        dir_ = fs::temp_directory_path() /
               ("qel-cipher-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Process ids are reused, so a folder of an aborted earlier run may still be there; its
        // files must not be read as this test's output.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& content) {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the shell opens the file. Binary mode keeps "\r\n" as it is.
        std::ofstream(dir_ / name, std::ios::binary) << content;
        return dir_ / name;
    }
    // A file that cannot be opened reads as an empty string, not as an error.
    static std::string read(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    // Runs the tool with `args` (already quoted), standard input from `input`, standard output to
    // `output` when given.
    ToolRun run(const std::string& args, const std::string& input = "", const std::string& output = "") {
        // Each call overwrites the files stdin, stdout and stderr in dir_, so tests must not use
        // these names for files of their own. The returned ToolRun holds copies of the contents
        // and outlives the next call.
        const fs::path in = write("stdin", input);
        // Paths are put in single quotes for the shell, so none of them may contain a single quote
        // itself. With `output` given, nothing is written to the stdout file, and ToolRun::out
        // then holds what an earlier run of the same test left there, or nothing.
        const std::string command = "'" QEL_BINARY_DIR "/bin/qel-cipher' " + args + " < '" + in.string() + "' > '" +
                                    (output.empty() ? (dir_ / "stdout").string() : output) + "' 2> '" +
                                    (dir_ / "stderr").string() + "'";
        const int raw = std::system(command.c_str());
        // system() returns a wait status, not the exit code; WEXITSTATUS has a meaning only when
        // WIFEXITED holds.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(dir_ / "stdout"), read(dir_ / "stderr")};
    }

    fs::path dir_;
};

TEST_F(CipherTool, EncryptThenDecryptGivesTheTextBackByteForByte) {
    const fs::path pass = write("pass", "Ab12Cd34Ef56Gh78\n");
    // The texts cover a final newline, an empty text, mixed line ends and multi-byte UTF-8, which
    // a tool that trims or converts lines would change.
    for (const std::string text : {"TEXT\n", "", "two\nlines\r\n", "\xE6\x97\xA5\xE6\x9C\xAC"}) {
        const ToolRun encrypted = run("--encrypt --pass-file '" + pass.string() + "'", text);
        ASSERT_EQ(encrypted.status, 0) << encrypted.err;
        ASSERT_THAT(encrypted.out, ::testing::EndsWith("\n"));
        // The encrypted text goes back in with the newline the tool put after it, so decryption
        // has to accept that newline, while the plain text must come out with none added.
        const ToolRun decrypted = run("--decrypt --pass-file '" + pass.string() + "'", encrypted.out);
        EXPECT_EQ(decrypted.status, 0) << decrypted.err;
        EXPECT_EQ(decrypted.out, text);
    }
}

// Both texts are "TEXT\n" under Ab12Cd34Ef56Gh78. Under the other pass phrase the first one's padding is
// bad; the second one's comes out valid by chance (1 in 256) and only its bytes, which are not UTF-8,
// give the wrong pass phrase away.
TEST_F(CipherTool, WrongPassPhraseIsRefusedAlsoWhenThePaddingComesOutValid) {
    const fs::path right = write("right", "Ab12Cd34Ef56Gh78\n");
    const fs::path wrong = write("wrong", "Zz98Yy76Xx54Ww32\n");
    for (const std::string text :
         {"rNqmEXOWCggoC7poC6kGtzU8/gXTAlxHfeL9vWy1FYSa7+GEcC7my4EAsjUYkIM456PFdQpkNX7N9G+te3pIRs6QdetRqu8Tnf89mKa6+m1/"
          "wa2TTyJdgIcsQg+2IrgX",
          "1KhIljLb2cbSn5ek8x6btr2rbWI/nSNlys0hAz3cHAfRvoQLNGC+NRjRZu0iQlTWEgk7KfVBvMiJv9sGV+fIXBTleScN0HEI5cOdL/"
          "4whjrAWhnGDO9kYvobnlCCN+HQ"}) {
        SCOPED_TRACE(text.substr(0, 8));
        // Decrypting with the right phrase first proves that the sample itself is intact, so the
        // refusal below can only come from the other phrase.
        EXPECT_EQ(run("--decrypt --pass-file '" + right.string() + "'", text).out, "TEXT\n");
        const ToolRun r = run("--decrypt --pass-file '" + wrong.string() + "'", text);
        EXPECT_EQ(r.status, 1);
        // Nothing may reach standard output even where the padding is valid, so the bytes have to
        // be checked before the first one is written.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "qel-cipher: wrong pass phrase or damaged text\n");
    }
}

TEST_F(CipherTool, PassPhraseFromAFileOrStandardInput) {
    const fs::path pass = write("pass", "Ab12Cd34Ef56Gh78\n");
    const ToolRun encrypted = run("--encrypt --pass-file '" + pass.string() + "'", "TEXT");
    ASSERT_EQ(encrypted.status, 0) << encrypted.err;
    const fs::path text = write("encrypted", encrypted.out);
    struct Case {
        const char* how;
        std::string args;
        std::string input;
    };
    // With "--pass-file -" standard input carries the pass phrase, so the encrypted text has to
    // come from a file named as an argument.
    const Case cases[] = {
        {"file", "--decrypt --pass-file '" + pass.string() + "'", encrypted.out},
        {"standard input", "--decrypt --pass-file - '" + text.string() + "'", "Ab12Cd34Ef56Gh78\n"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.args, c.input);
        EXPECT_EQ(r.status, 0) << c.how << ": " << r.err;
        EXPECT_EQ(r.out, "TEXT") << c.how;
    }
}

TEST_F(CipherTool, DecryptsEveryReferenceVectorFromAFile) {
    std::ifstream file(QEL_TESTDATA_DIR "/sdk/text-cipher-vectors.tsv");
    int checked = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string salt, iv, plainHex, encrypted;
        // Salt and vector are read only to step over them to the fields behind.
        fields >> salt >> iv >> plainHex >> encrypted;
        std::string plain;
        // Fields are split at white space, so an empty plain text cannot stand as an empty field
        // and is written "-". Otherwise two hex digits make one byte: "54" gives 0x54, the letter
        // T.
        if (plainHex != "-")
            for (std::size_t i = 0; i < plainHex.size(); i += 2)
                plain += static_cast<char>(std::stoi(plainHex.substr(i, 2), nullptr, 16));
        const fs::path input = write("vector", encrypted + "\n");
        // No pass phrase is given, so the vectors have to decrypt under the one the tool uses by
        // itself.
        const ToolRun r = run("--decrypt '" + input.string() + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, plain);
        ++checked;
    }
    // If the vector file could not be opened, the loop would not run once and the test would pass
    // without checking anything. Adding a vector means raising this number.
    EXPECT_EQ(checked, 5);
}

TEST_F(CipherTool, UndecryptableTextExitsWithOneLineOnStandardError) {
    std::vector<std::string> inputs = {"garbage", "", "QUFBQQ=="};
    // Base64 of fewer bytes than a salt and a vector, or of those alone: nothing to decrypt.
    std::mt19937 bits(5);
    // Salt and vector take 64 bytes together: 63 is one short, and 64 leaves no encrypted block
    // behind them. The fixed seed gives the same bytes in each run.
    for (const std::size_t n : {0, 31, 32, 33, 63, 64}) {
        std::vector<std::uint8_t> bytes(n);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(bits());
        inputs.push_back(qel::Base64::encode(bytes));
    }
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        const ToolRun r = run("--decrypt", input);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "qel-cipher: wrong pass phrase or damaged text\n");
    }
}

// Usage errors exit with 2, texts that cannot be decrypted and output that cannot be written with 1;
// either way one line on standard error.
TEST_F(CipherTool, EveryFailureIsOneLineOnStandardErrorAndItsExitStatus) {
    const std::string pass = write("pass", "Ab12Cd34Ef56Gh78\n").string();
    const std::string empty = write("empty", "").string();
    const std::string folder = dir_.string();
    struct Case {
        const char* what;
        std::string args;
        std::string input;
        int status;
        // Empty means run()'s own stdout file; the full-disk case names /dev/full, where each
        // write fails for lack of space.
        std::string output = "";
    };
    // A folder can be opened for reading on Linux and fails only when it is read, so it is a case
    // apart from a missing file.
    const Case cases[] = {
        {"both directions", "--encrypt --decrypt", "", 2},
        {"unknown option", "--encrypt --bogus", "x", 2},
        {"pass phrase on the command line", "--decrypt --pass Ab12Cd34Ef56Gh78", "x", 2},
        {"a file without a direction", "'" + pass + "'", "", 2},
        {"standard input for both", "--decrypt --pass-file -", "x\n", 2},
        {"missing pass-phrase file", "--decrypt --pass-file '" + folder + "/missing'", "x", 2},
        {"pass-phrase file is a folder", "--encrypt --pass-file '" + folder + "'", "x", 2},
        {"empty pass-phrase file", "--encrypt --pass-file '" + empty + "'", "x", 2},
        {"pass-phrase file with an empty first line", "--encrypt --pass-file '" + write("blank", "\nsecond\n").string() + "'",
         "x", 2},
        {"empty standard input as pass phrase", "--encrypt --pass-file - '" + pass + "'", "", 2},
        {"missing input", "--encrypt '" + folder + "/missing'", "", 2},
        {"input is a folder", "--encrypt '" + folder + "'", "", 2},
        {"output to a full disk", "--encrypt --pass-file '" + pass + "'", "x", 1, "/dev/full"},
        {"not an encrypted text", "--decrypt", "garbage", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = run(c.args, c.input, c.output);
        EXPECT_EQ(r.status, c.status) << r.err;
        // Counting newlines checks both that the message ends its line and that nothing follows
        // it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_THAT(r.err, ::testing::StartsWith("qel-cipher: "));
    }
}

TEST_F(CipherTool, HelpExplainsBothUses) {
    const ToolRun r = run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.out, ::testing::HasSubstr("--encrypt"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("--decrypt"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("--pass-file"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("Without options it asks for a pass phrase"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("Exit status: 0 done; 1 the text cannot be decrypted"));
}

TEST_F(CipherTool, VersionIsTheProjects) {
    const ToolRun r = run("--version");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "qel-cipher " QEL_VERSION "\n");
}

TEST_F(CipherTool, DialogueWithoutArguments) {
    // The three lines answer the dialogue in order: the password, the text, and an empty line for
    // the closing prompt.
    const ToolRun r = run("", "my pass\nhello world\n\n");
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> lines;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    // getline() gives the last line whether or not a newline ends it. The exact count also guards
    // the indexes used below.
    ASSERT_EQ(lines.size(), 10u) << r.out;
    EXPECT_EQ(lines[0], "Please enter a password to use:");
    EXPECT_EQ(lines[1], "Please enter a string to encrypt:");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "Your encrypted string is:");
    EXPECT_FALSE(lines[4].empty());
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "Your decrypted string is:");
    EXPECT_EQ(lines[7], "hello world");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "Press any key to exit...");

    // The dialogue's encrypted line has to decrypt in option mode too, here with a pass-phrase
    // file that lacks a final newline.
    const fs::path pass = write("pass", "my pass");
    EXPECT_EQ(run("--decrypt --pass-file '" + pass.string() + "'", lines[4]).out, "hello world");
}

}  // namespace
