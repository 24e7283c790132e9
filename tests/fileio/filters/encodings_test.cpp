/*
 * Checks that a scene survives loading and saving in three layouts: plain text, deflated blocks
 * that carry their lengths, and the older binary form with one deflated body. The helpers build
 * the expected bytes with direct zlib calls, so the parser's output is compared with files it had
 * no part in making. The fixture loads them through a full open, read and close, while a trace
 * gathers the error lines that tests take or expect to be absent. The last tests turn to the
 * memory store and to the buffer filter without a parser around it.
 */
#include <filesystem>

#include <gmock/gmock.h>
#include <zlib.h>

#include "lanthorn/base/status.h"
#include "lanthorn/fileio/filters/buffer_filter.h"
#include "lanthorn/fileio/filters/file_filter.h"
#include "support/comma_locale.h"
#include "support/recording_parser.h"
#include "support/trace_capture.h"

namespace lanthorn::test {
namespace {

using enum EFileFormat;

// SizedFile starts a new block after this many raw bytes: a body of 131073 gives two blocks, the
// second of one byte.
constexpr std::size_t kBlockSize = 131072;
// Each of the three headers has 16 characters and two line ends, 18 bytes in all, which the test
// of cut files counts on.
constexpr char kTextHeader[] = "qel 0360txt 0032\n\n";
constexpr char kSizedHeader[] = "qel 0360bin 0032\n\n";
constexpr char kLegacyHeader[] = "qel 0350bin 0032\n\n";
// Already in the writer's own layout, so that a load and a save must give back the same bytes. It
// covers escaped quotes, empty strings, and list numbers that have no blank behind their comma.
constexpr char kScene[] =
    "DY_Model m { \n\tDY_Ambience { \n\t\t0.500000, \n\t\t1.250000, \n\t\t-2.000000, \n\t}\n\n"
    "\tDY_Cluster c { \n\t\t\"a \\\"b\\\"\", \n\t\t\"\", \n\t\t\"\", \n\t\t2, \n\t\t10,\n\t\t11,\n\t}\n\n}\n\n";

// Four bytes, lowest first: 266 gives 10, 1, 0, 0.
std::string Length(std::size_t length) {
    std::string bytes;
    for (; bytes.size() < 4; length /= 256) bytes += static_cast<char>(length % 256);
    return bytes;
}

std::string Deflated(std::string_view raw) {
    // Starts as the worst case, which the buffer must hold; compress2 replaces it with the size
    // really used, and the rest is cut off below. Level 9 matters because saved files are compared
    // byte by byte.
    uLongf size = compressBound(raw.size());
    std::string packed(size, 0);
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size(),
              9);
    return packed.substr(0, size);
}

std::string Block(std::string_view raw) {
    const std::string packed = Deflated(raw);
    return Length(raw.size()) + Length(packed.size()) + packed;
}

// A body of 25 bytes in blocks of 10 gives blocks of 10, 10 and 5, then a zero length as the end
// record. An empty body leaves just the header and that record.
std::string SizedFile(std::string_view body, std::size_t blockSize = kBlockSize) {
    std::string file = kSizedHeader;
    for (std::size_t at = 0; at < body.size(); at += blockSize) file += Block(body.substr(at, blockSize));
    return file + Length(0);
}

// Only the raw length is stored here, with neither a packed length nor an end record. An empty
// body adds nothing to the header.
std::string LegacyFile(std::string_view body) {
    return body.empty() ? kLegacyHeader : kLegacyHeader + Length(body.size()) + Deflated(body);
}

/// A body of that many bytes, in the layout of the writer.
std::string BodyOfLength(std::size_t length) {
    constexpr std::string_view kOpening = "DY_Instance { \n\t\"";
    constexpr std::string_view kClosing = "\", \n}\n\n";
    if (length == 0) return "";
    std::string text;
    for (int i = 0; text.size() < length; ++i) text += std::to_string(i);
    // Opening and closing take 17 and 7 bytes, so a length of 266 leaves 242 digits. The
    // subtraction is unsigned, hence a length must be 0 or at least 24.
    return Join(kOpening, text.substr(0, length - kOpening.size() - kClosing.size()), kClosing);
}

class Encodings : public testing::Test {
protected:
    /// As a caller sees it: the status, or else the error field.
    int Load(const std::string& path) {
        // Needed because a read appends to the roots that are there.
        parser.Roots().Clear();
        parser.SetIOMode(EIOMode::kRead);
        int status = parser.Open(path);
        if (status == kOk) status = parser.Read();
        EXPECT_EQ(parser.Close(), kOk);
        // Read can return kOk and still leave an error in the field, so both are looked at.
        return status == kOk ? parser.GetError() : status;
    }
    int LoadBytes(std::string_view bytes) { return Load(parser.folder.Write("load.qel", bytes)); }

    // Declared before the parser and therefore destroyed after it, so the capture outlasts the
    // parser's destructor.
    TraceCapture trace;
    RecordingParser parser;
};

TEST_F(Encodings, FilesEqualWhatPlainZlibCallsMake) {
    const CommaLocale commaLocale;
    // The lengths 266 and 269 start with the bytes 10 and 13, a line feed and a carriage return
    // right behind the header, which must not pass for more line ends. The others give no block,
    // one full block, one byte more, and two full blocks with five bytes over.
    for (const std::string& body :
         {std::string(kScene), BodyOfLength(0), BodyOfLength(256 + 10), BodyOfLength(256 + 13),
          BodyOfLength(kBlockSize), BodyOfLength(kBlockSize + 1), BodyOfLength(2 * kBlockSize + 5)}) {
        for (const std::string& file : {kTextHeader + body, SizedFile(body), LegacyFile(body)}) {
            SCOPED_TRACE(file.substr(0, 11) + " of " + std::to_string(body.size()));
            ASSERT_EQ(LoadBytes(file), kOk);
            ASSERT_EQ(parser.Save(parser.folder.Path("saved.qel")), kOk);
            // A plain comparison, so that a failure does not print hundreds of kilobytes.
            EXPECT_TRUE(ReadFile(parser.folder.Path("saved.qel")) == file);
            EXPECT_TRUE(parser.WrittenBody() == body);
        }
    }
    EXPECT_EQ(trace.Text(), "");
}

TEST_F(Encodings, BlocksMayHaveAnySizeAndTheLastByteCounts) {
    // The size counts the terminating zero, so 3 less also drops both final line ends and the
    // closing brace becomes the last byte. Saving puts the line ends back.
    const std::string_view body(kScene, std::size(kScene) - 3);
    for (const std::string& file :
         {Join(kTextHeader, body), SizedFile(body, 1), SizedFile(body, 10), LegacyFile(body)}) {
        ASSERT_EQ(LoadBytes(file), kOk);
        EXPECT_EQ(parser.WrittenBody(), kScene);
    }
}

TEST_F(Encodings, AFileCutAtAnyByteFails) {
    // The brace that closes the root is the last byte, so any shorter body leaves the root open.
    const std::string body = "DY_Model m { Unknown { 1 { } } " + std::string(kScene) + "}";
    for (const std::string& file : {kTextHeader + body, SizedFile(body, 100), LegacyFile(body)}) {
        ASSERT_EQ(LoadBytes(file), kOk);
        for (std::size_t length = 0; length < file.size(); ++length) {
            // A header alone is an empty scene, where no end record is due, but not a header without its line end.
            const bool isEmptyScene = length >= 17 && length <= 18 && !file.starts_with(kSizedHeader);
            EXPECT_EQ(LoadBytes(file.substr(0, length)) == kOk, isEmptyScene) << file.substr(0, 11) << " at " << length;
        }
    }
}

TEST_F(Encodings, ADamagedBlockIsAFailedRead) {
    const std::string raw = "DY_Null { }\n";
    const std::string packed = Deflated(raw);
    std::string corrupt = packed;
    // A zlib stream ends with a checksum of the raw data, so this block inflates in full and fails
    // only at the end.
    corrupt.back() ^= 1;
    // Each entry follows a good block. The raw text has 12 bytes, so the second and third claim 11
    // and 13; the next ones claim far more than there is, and the seventh has no packed data at
    // all.
    const std::string blocks[] = {
        Length(raw.size()) + Length(packed.size()) + corrupt,
        Length(raw.size() - 1) + Length(packed.size()) + packed,
        Length(raw.size() + 1) + Length(packed.size()) + packed,
        Length(0x7fffffff) + Length(packed.size()) + packed,
        Length(raw.size()) + Length(0x7fffffff) + packed,
        Length(raw.size()) + Length(0xffffffff) + packed,
        Length(raw.size()) + Length(0),
        // A raw length with its top bit set, and an end record with more behind it
        Length(0x80000000 | raw.size()) + Length(packed.size()) + packed,
        Length(0) + Block(raw),
    };
    for (const std::string& block : blocks) {
        SCOPED_TRACE(&block - blocks);
        // The damage comes between two templates: the root before it stays and the error is one of
        // a token. Inside an open template, as in the second load below, it becomes kBadTemplate.
        EXPECT_EQ(LoadBytes(kSizedHeader + Block(raw) + block + Length(0)), kBadToken);
        EXPECT_EQ(parser.Roots().GetCount(), 1);
        EXPECT_EQ(trace.Take(),
                  "ERROR : CBINFilter::ReadBlock\nERROR : GetNextByte\nERROR : CQELParser::CheckNextToken\n");
        EXPECT_EQ(LoadBytes(kSizedHeader + Block("DY_Model { ") + block + Block("}") + Length(0)), kBadTemplate);
        // Empties the trace, so that the next entry's exact comparison sees its own lines alone.
        trace.Take();
    }
    EXPECT_EQ(LoadBytes(kLegacyHeader + Length(raw.size()) + corrupt), kBadToken);
    EXPECT_EQ(LoadBytes(kLegacyHeader + Length(0x80000000 | raw.size()) + packed), kBadToken);
    EXPECT_EQ(LoadBytes(kLegacyHeader + Length(0) + packed), kBadToken);
    // A second end record counts as data behind the end.
    EXPECT_EQ(LoadBytes(kSizedHeader + Block(raw) + Length(0) + Length(0)), kBadToken);
    trace.Take();

    // An end record alone, or nothing after the header in the legacy form, is an empty scene.
    for (const std::string& file : {kSizedHeader + Length(0), std::string(kLegacyHeader), kLegacyHeader + Length(0)}) {
        EXPECT_EQ(LoadBytes(file), kOk) << file.size();
        EXPECT_EQ(parser.Roots().GetCount(), 0);
    }
    EXPECT_EQ(trace.Text(), "");
}

TEST_F(Encodings, TheMemoryStoreGathersWritesUntilItIsRead) {
    const std::string body = kScene + BodyOfLength(kBlockSize + 1);
    ASSERT_EQ(LoadBytes(kTextHeader + body), kOk);
    ASSERT_EQ(parser.Save(kMemoryFileName), kOk);
    parser.SetFormat(kBinary);
    parser.SetVersion(5, 0);
    ASSERT_EQ(parser.Save(kMemoryFileName), kOk);
    EXPECT_FALSE(std::filesystem::exists(kMemoryFileName));

    // Opening takes nothing out of the store: the Load below still gets both saves, though this
    // reader was opened and closed first.
    RecordingParser idleReader;
    ASSERT_EQ(idleReader.Open(kMemoryFileName), kOk);
    EXPECT_EQ(idleReader.GetMajorVersion(), 5);
    EXPECT_THAT(idleReader.messages, testing::ElementsAre("1: Unrecognized format: " + idleReader.PaddedName()));
    idleReader.Close();

    ASSERT_EQ(Load(kMemoryFileName), kOk);
    // The text save and the binary one come back as a single scene, in the order they were saved.
    EXPECT_TRUE(parser.WrittenBody() == body + body);
    // The read before has emptied the store, so this one succeeds with no roots.
    ASSERT_EQ(Load(kMemoryFileName), kOk);
    EXPECT_EQ(parser.Roots().GetCount(), 0);
    EXPECT_EQ(trace.Text(), "");
}

TEST_F(Encodings, TheBufferServesReadsOfAnySize) {
    const std::string body = BodyOfLength(3 * kBlockSize);
    CBufferFilter chain(std::make_unique<CASCIIFilter>());
    chain.SetHeader("12345");
    ASSERT_TRUE(chain.Open(parser.folder.Write("a", "12345" + body), EOpenMode::kReadText));

    std::string read(body.size() + 9, 0);
    int done = 0;
    for (const int count : {1, 7, 2 * CQELFilter::kBlockSize}) {
        EXPECT_EQ(chain.Read(&read[done], count), count);
        done += count;
        // Positions count from the start of the file, so the header's 5 bytes are included.
        EXPECT_EQ(chain.Tell(), 5 + done);
    }
    EXPECT_FALSE(chain.Eof());
    // The reads so far took 1 + 7 + two blocks out of three, so a request for a full block comes
    // back 8 bytes short. Only this short read makes Eof true.
    EXPECT_EQ(chain.Read(&read[done], CQELFilter::kBlockSize), CQELFilter::kBlockSize - 8);
    EXPECT_TRUE(chain.Eof());
    EXPECT_TRUE(read.starts_with(body));
}

TEST_F(Encodings, AStreamErrorIsNotTheEndOfTheData) {
    CBufferFilter chain(std::make_unique<CASCIIFilter>());
    ASSERT_TRUE(chain.Open(parser.folder.Path(""), EOpenMode::kReadText)) << "a folder opens, but cannot be read";
    char byte;
    EXPECT_EQ(chain.Read(&byte, 1), CQELFilter::kReadFailed);
}

}  // namespace
}  // namespace lanthorn::test
