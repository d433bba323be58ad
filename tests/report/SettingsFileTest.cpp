// The settings file "./info.ini" through the system's profile routines, under Wine, in this test
// program's own working directory. Tolerance: exact bytes (code page 1252).
#include "report/SettingsFile.h"

#include "tests/support/FileBytes.h"
#include "tests/support/SeamRestore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool FileExists(const char* name) { return ::GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES; }

std::string Observer() {
    char out[kObserverCapacity + 8];
    std::string(sizeof out, 'X').copy(out, sizeof out);
    ReadObserver(out);
    return out;
}

std::string Component(LongitudeComponent which) {
    char out[kLongitudeComponentCapacity + 8];
    std::string(sizeof out, 'X').copy(out, sizeof out);
    ReadLongitudeComponent(which, out);
    return out;
}

constexpr LongitudeComponent kComponents[] = {LongitudeComponent::Degrees, LongitudeComponent::Minutes,
                                              LongitudeComponent::Seconds};

// Every test starts without a settings file and with the system's profile routines, and leaves
// the routines as it found them.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ::DeleteFileA(kSettingsFileName); }
    void TearDown() override { ::DeleteFileA(kSettingsFileName); }

    SeamRestore<ProfileApi> m_profile{g_profileApi, kSystemProfileApi};
};

TEST_F(SettingsFileTest, GivesTheDefaultsWithoutAFileAndCreatesNone) {
    EXPECT_EQ(Observer(), "");
    for (LongitudeComponent which : kComponents) EXPECT_EQ(Component(which), "0");
    EXPECT_FALSE(FileExists(kSettingsFileName));

    // A file without the keys gives the defaults too.
    WriteFileBytes(kSettingsFileName, "[AUTRE]\r\nObservateur=X\r\n");
    EXPECT_EQ(Observer(), "");
    EXPECT_EQ(Component(LongitudeComponent::Degrees), "0");
}

TEST_F(SettingsFileTest, WritesTheLongitudeKeysOneAtATimeInItsSection) {
    for (LongitudeComponent which : kComponents) WriteLongitudeComponent(which, "0");
    EXPECT_EQ(ReadFileBytes(kSettingsFileName), "[COORD]\r\nDegr\xE9s=0\r\nMinutes=0\r\nSecondes=0\r\n");
    // The key is the six bytes 44 65 67 72 E9 73.
    EXPECT_EQ(std::string(kLongitudeDegreesKey), std::string("\x44\x65\x67\x72\xE9\x73"));

    // An existing value is replaced in place.
    WriteLongitudeComponent(LongitudeComponent::Minutes, "20");
    EXPECT_EQ(ReadFileBytes(kSettingsFileName), "[COORD]\r\nDegr\xE9s=0\r\nMinutes=20\r\nSecondes=0\r\n");
}

TEST_F(SettingsFileTest, ReadsBackWhatItWrote) {
    WriteObserver(
        "Andr\xE9 L\xE0"
        "fontaine");
    WriteLongitudeComponent(LongitudeComponent::Degrees, "2");
    WriteLongitudeComponent(LongitudeComponent::Minutes, "20");
    WriteLongitudeComponent(LongitudeComponent::Seconds, "-14");
    EXPECT_EQ(Observer(),
              "Andr\xE9 L\xE0"
              "fontaine");
    EXPECT_EQ(Component(LongitudeComponent::Degrees), "2");
    EXPECT_EQ(Component(LongitudeComponent::Minutes), "20");
    EXPECT_EQ(Component(LongitudeComponent::Seconds), "-14");
    EXPECT_NE(ReadFileBytes(kSettingsFileName)
                  .find("[INFO]\r\nObservateur=Andr\xE9 L\xE0"
                        "fontaine\r\n"),
              std::string::npos);

    // An empty observer is a key with an empty value, not a removed key.
    WriteObserver("");
    EXPECT_NE(ReadFileBytes(kSettingsFileName).find("\r\nObservateur=\r\n"), std::string::npos);
    EXPECT_EQ(Observer(), "");
    WriteObserver("Zo\xE9");
    WriteObserver(nullptr);
    EXPECT_NE(ReadFileBytes(kSettingsFileName).find("\r\nObservateur=\r\n"), std::string::npos);
    EXPECT_EQ(Component(LongitudeComponent::Seconds), "-14");
}

TEST_F(SettingsFileTest, CutsLongValuesToWhatAReadKeeps) {
    const std::string name60(60, 'n');
    WriteFileBytes(kSettingsFileName, "[INFO]\r\nObservateur=" + name60 +
                                          "\r\n[COORD]\r\nDegr\xE9s=1234\r\n"
                                          "Minutes=56789\r\nSecondes=12\r\n");
    EXPECT_EQ(Observer(), name60.substr(0, 48));
    EXPECT_EQ(Component(LongitudeComponent::Degrees), "123");
    EXPECT_EQ(Component(LongitudeComponent::Minutes), "567");
    EXPECT_EQ(Component(LongitudeComponent::Seconds), "12");

    // What is written is cut the same way, so the file holds what is read back.
    WriteObserver(name60.c_str());
    WriteLongitudeComponent(LongitudeComponent::Degrees, "98765");
    EXPECT_NE(ReadFileBytes(kSettingsFileName).find("Observateur=" + name60.substr(0, 48) + "\r\n"),
              std::string::npos);
    EXPECT_NE(ReadFileBytes(kSettingsFileName).find("Degr\xE9s=987\r\n"), std::string::npos);

    // A value is one line: a line break cannot slip another key or section into the file.
    WriteObserver("Bob\r\n[COORD]\r\nDegr\xE9s=999");
    WriteLongitudeComponent(LongitudeComponent::Minutes, "4\n5");
    EXPECT_EQ(Observer(), "Bob");
    EXPECT_EQ(Component(LongitudeComponent::Degrees), "987");
    EXPECT_EQ(Component(LongitudeComponent::Minutes), "4");
}

TEST_F(SettingsFileTest, FindsSectionsAndKeysWhateverTheirLetterCase) {
    WriteFileBytes(kSettingsFileName,
                   "[info]\r\nOBSERVATEUR=Zo\xE9\r\n[Coord]\r\ndegr\xE9s=7\r\nminutes=8\r\n"
                   "SECONDES=9\r\n");
    EXPECT_EQ(Observer(), "Zo\xE9");
    EXPECT_EQ(Component(LongitudeComponent::Degrees), "7");
    EXPECT_EQ(Component(LongitudeComponent::Minutes), "8");
    EXPECT_EQ(Component(LongitudeComponent::Seconds), "9");
    // A key written in UTF-8 ("Degr" C3 A9 "s") is another key.
    WriteFileBytes(kSettingsFileName, "[COORD]\r\nDegr\xC3\xA9s=7\r\n");
    EXPECT_EQ(Component(LongitudeComponent::Degrees), "0");
}

// Profile routines that refuse every write and keep what they were asked.
std::string g_refusedWrites;
BOOL WINAPI RefuseWrite(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    g_refusedWrites +=
        std::string(fileName) + " [" + section + "] " + key + "=" + (value ? value : "(null)") + ";";
    return FALSE;
}

TEST_F(SettingsFileTest, IgnoresARefusedWriteAndReadsWhatTheFileHolds) {
    WriteObserver("Ancien");
    WriteLongitudeComponent(LongitudeComponent::Seconds, "14");
    const std::string before = ReadFileBytes(kSettingsFileName);

    g_refusedWrites.clear();
    {
        SeamRestore profile(g_profileApi);
        g_profileApi.pfnWritePrivateProfileString = RefuseWrite;
        WriteObserver("Nouveau");
        WriteLongitudeComponent(LongitudeComponent::Seconds, "");
    }

    EXPECT_EQ(g_refusedWrites, "./info.ini [INFO] Observateur=Nouveau;./info.ini [COORD] Secondes=;");
    EXPECT_EQ(ReadFileBytes(kSettingsFileName), before);
    EXPECT_EQ(Observer(), "Ancien");
    EXPECT_EQ(Component(LongitudeComponent::Seconds), "14");
}

}  // namespace
