#include "report/SettingsFile.h"

#include "astro/BoundedText.h"

const ProfileApi kSystemProfileApi = {::GetPrivateProfileStringA, ::WritePrivateProfileStringA};

ProfileApi g_profileApi = kSystemProfileApi;

namespace {

static_assert(kLongitudeComponentCapacity <= kObserverCapacity, "WriteValue's buffer holds every value");

// Writes value to key, cut to what a read of that capacity keeps and to its first line.
void WriteValue(const char* section, const char* key, const char* value, size_t capacity) {
    const char* text = value != nullptr ? value : "";
    size_t lineLength = 0;
    while (text[lineLength] != '\0' && text[lineLength] != '\r' && text[lineLength] != '\n') ++lineLength;
    char stored[kObserverCapacity];
    CBoundedText(stored, capacity).AppendPrefix(text, lineLength);
    // Never a null value: that would delete the key instead of storing an empty one.
    g_profileApi.pfnWritePrivateProfileString(section, key, stored, kSettingsFileName);
}

void ReadValue(const char* section, const char* key, const char* defaultValue, char* out, size_t capacity) {
    if (out == nullptr) return;
    out[0] = '\0';
    g_profileApi.pfnGetPrivateProfileString(section, key, defaultValue, out, DWORD(capacity),
                                            kSettingsFileName);
}

}  // namespace

const char* LongitudeComponentKey(LongitudeComponent which) {
    switch (which) {
        case LongitudeComponent::Degrees:
            return kLongitudeDegreesKey;
        case LongitudeComponent::Minutes:
            return kLongitudeMinutesKey;
        case LongitudeComponent::Seconds:
            return kLongitudeSecondsKey;
    }
    return kLongitudeDegreesKey;
}

void ReadObserver(char* out) {
    ReadValue(kObserverSection, kObserverKey, kObserverDefault, out, kObserverCapacity);
}

void WriteObserver(const char* name) { WriteValue(kObserverSection, kObserverKey, name, kObserverCapacity); }

void ReadLongitudeComponent(LongitudeComponent which, char* out) {
    ReadValue(kLongitudeSection, LongitudeComponentKey(which), kLongitudeComponentDefault, out,
              kLongitudeComponentCapacity);
}

void WriteLongitudeComponent(LongitudeComponent which, const char* value) {
    WriteValue(kLongitudeSection, LongitudeComponentKey(which), value, kLongitudeComponentCapacity);
}
