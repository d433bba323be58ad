// Fuzz target: the FITS header reader on any bytes.
// The first byte chooses how the rest is handed over:
//  - even: the bytes as a file's, whole, to ReadFitsObservation; when bit 1 is set, again
//    through the file reader's seam in chunks of 45 to 2880 bytes (the upper bits);
//  - odd: the rest as lines, each laid out as an 80-column card, after a SIMPLE card and before
//    an END card (unless the byte's bit 1 leaves END out), padded to whole blocks, so that the
//    fuzzer works on the values rather than on the layout.
// Checks: an accepted header gives a middle instant inside its UTC day and the calendar range,
// an exposure within its limit, coordinates within their ranges, named keywords; a refused one
// gives a reason, a keyword wherever the reason is about one, and a bounded French text.
#include "FuzzSupport.h"

#include "obstime/FitsFileReader.h"
#include "obstime/FitsHeader.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void CheckObservation(const FitsObservation& o) {
    const DayAndSeconds m = o.middleUtc;
    if (!(m.seconds >= 0.0 && m.seconds < UtcDayLength(m.mjd)))
        FuzzFailure("middle outside its day", nullptr);
    if (m.mjd < -2400001 - 366 || m.mjd > 2973483 + 366) FuzzFailure("middle outside the calendar", nullptr);
    if (!(o.exposureSeconds >= 0.0 && o.exposureSeconds <= kMaxExposureSeconds)) {
        FuzzFailure("exposure out of range", nullptr);
    }
    if (o.hasCoordinates) {
        if (!(o.rightAscensionJ2000 >= 0.0 && o.rightAscensionJ2000 < 360.0) ||
            !(o.declinationJ2000 >= -90.0 && o.declinationJ2000 <= 90.0) ||
            !IsRightAscensionDegrees(o.rightAscension) || !IsDeclinationDegrees(o.declination)) {
            FuzzFailure("coordinates out of range", nullptr);
        }
    }
    if (o.keywordCount == 0 || o.keywordCount > kMaxFitsKeywordsUsed) FuzzFailure("keyword count", nullptr);
    for (size_t i = 0; i < o.keywordCount; ++i) {
        if (std::memchr(o.keywords[i], '\0', kFitsKeywordSize) == nullptr || o.keywords[i][0] == '\0') {
            FuzzFailure("keyword not a text", nullptr);
        }
    }
    if (std::memchr(o.object, '\0', kFitsStringValueSize) == nullptr)
        FuzzFailure("object not a text", nullptr);
    if (o.hasObject != (o.object[0] != '\0')) FuzzFailure("object flag", o.object);
}

void CheckRefusal(const FitsRefusal& r) {
    switch (r.reason) {
        case FitsRefusalReason::kNone:
            FuzzFailure("refused without a reason", nullptr);
        case FitsRefusalReason::kMissingKeyword:
        case FitsRefusalReason::kUnreadableValue:
        case FitsRefusalReason::kUnsupportedTimeScale:
        case FitsRefusalReason::kUnsupportedFrame:
            if (std::memchr(r.keyword, '\0', kFitsKeywordSize) == nullptr || r.keyword[0] == '\0') {
                FuzzFailure("refusal without its keyword", nullptr);
            }
            break;
        default:
            break;
    }
    CGuardedBuffer text(120);
    FitsRefusalText(r, "f.fits", text.Data(), text.Size());
    if (text.Check("refusal text") == 0) FuzzFailure("empty refusal text", nullptr);
}

void Check(bool accepted, const FitsObservation& o, const FitsRefusal& r) {
    if (accepted) {
        CheckObservation(o);
    } else {
        CheckRefusal(r);
    }
}

struct Chunks {
    const std::vector<uint8_t>* bytes;
    size_t position;
    size_t chunk;
};

size_t ReadChunk(void* context, uint8_t* buffer, size_t size) {
    Chunks* c = static_cast<Chunks*>(context);
    size_t n = c->bytes->size() - c->position;
    if (n > size) n = size;
    if (n > c->chunk) n = c->chunk;
    if (n > 0) std::memcpy(buffer, c->bytes->data() + c->position, n);
    c->position += n;
    return n;
}

std::vector<uint8_t> CardsFrom(const uint8_t* data, size_t size, bool end) {
    std::string text = "SIMPLE  =                    T";
    text.resize(kFitsCardSize, ' ');
    std::string line;
    auto flush = [&text, &line]() {
        line.resize(kFitsCardSize, ' ');
        text += line;
        line.clear();
    };
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            flush();
        } else {
            line += char(data[i]);
        }
    }
    if (!line.empty()) flush();
    if (end) {
        line = "END";
        flush();
    }
    text.resize((text.size() + kFitsBlockSize - 1) / kFitsBlockSize * kFitsBlockSize, ' ');
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 64 * 1024) return 0;
    const uint8_t mode = data[0];
    std::vector<uint8_t> bytes;
    if (mode & 1) {
        bytes = CardsFrom(data + 1, size - 1, (mode & 2) == 0);
    } else {
        bytes.assign(data + 1, data + size);
    }
    FitsObservation o;
    FitsRefusal r;
    // A heap block of exactly the bytes' size, so that a read past it is reported.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.empty() ? 1 : bytes.size()]);
    if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
    Check(ReadFitsObservation(exact.get(), bytes.size(), &o, &r), o, r);
    if ((mode & 3) == 2) {
        Chunks chunks{&bytes, 0, (size_t(mode >> 2) + 1) * 45};
        Check(ReadFitsObservationFrom(ReadChunk, &chunks, &o, &r), o, r);
    }
    return 0;
}
