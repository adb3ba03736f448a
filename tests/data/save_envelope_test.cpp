/*
 * Checks the text wrapper around a saved record: one header line with the format name, version,
 * checksum and payload length, then the payload itself. Encoding and decoding must be exact
 * inverses, and the decoder must throw SaveEnvelopeError when a bit, the end or the tail of a file
 * differs from what was written. The error texts are checked too, since they tell which test
 * refused the file.
 */
#include "data/save_envelope.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kPayload = R"({"name":"Player","saveTimeStamp":"1700000000000","bag":{"items":[]}})";

TEST(SaveEnvelope, RoundTripsPayload) {
    EXPECT_EQ(DecodeSaveEnvelope(EncodeSaveEnvelope(kPayload)), kPayload);
    EXPECT_EQ(DecodeSaveEnvelope(EncodeSaveEnvelope("")), "");
}

TEST(SaveEnvelope, HeaderNamesVersionChecksumAndLength) {
    EXPECT_EQ(SaveCrc32("123456789"), 0xCBF43926u);  // the standard check value
    // The length is 9 because it counts payload bytes only, without the header or its newline.
    EXPECT_EQ(EncodeSaveEnvelope("123456789"), "LAUNDRY-SAVE 1 cbf43926 9\n123456789");
}

// Every single bit of every byte, header and payload alike.
TEST(SaveEnvelope, AnyFlippedBitIsDetected) {
    const std::string file = EncodeSaveEnvelope(kPayload);
    for (size_t i = 0; i < file.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = file;
            damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
            EXPECT_THROW(DecodeSaveEnvelope(damaged), SaveEnvelopeError) << "byte " << i << " bit " << bit;
        }
    }
}

TEST(SaveEnvelope, AnyTruncationOrTailIsDetected) {
    const std::string file = EncodeSaveEnvelope(kPayload);
    // n stops one short of the full size, so the cuts cover the empty file, a partial header and a
    // partial payload.
    for (size_t n = 0; n < file.size(); ++n)
        EXPECT_THROW(DecodeSaveEnvelope(file.substr(0, n)), SaveEnvelopeError) << "length " << n;
    EXPECT_THROW(DecodeSaveEnvelope(file + " "), SaveEnvelopeError);
}

TEST(SaveEnvelope, ErrorsSayWhatIsWrong) {
    struct Case {
        std::string file;
        std::string message;
    };
    // The version 2 row has a correct checksum and length, so only the version can refuse it.
    // CBF43926 is the right value in capitals, so the header must match in case as well.
    const Case cases[] = {
        {"", "save file is empty"},
        {kPayload, "no header line"},
        {"LAUNDRY-SAVE 2 cbf43926 9\n123456789", "format version 2 is not supported (expected 1)"},
        {"LAUNDRY-SAVE 1 cbf43926 9\n12345678", "truncated: header says 9 bytes of data, found 8"},
        {"LAUNDRY-SAVE 1 cbf43926 9\n123456780", "checksum mismatch"},
        {"LAUNDRY-SAVE 1 CBF43926 9\n123456789", "header is damaged"},
        {"OTHER-SAVE 1 cbf43926 9\n123456789", "does not start with \"LAUNDRY-SAVE\""},
    };
    for (const auto& c : cases) {
        try {
            DecodeSaveEnvelope(c.file);
            ADD_FAILURE() << "accepted: " << c.file;
        } catch (const SaveEnvelopeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
