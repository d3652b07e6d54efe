/*
 * Reads the version resource out of each built plug-in module and compares its binary numbers and
 * its text entries with fixed expected values. The reader copies everything it needs into a plain
 * struct, so the raw resource block can be freed when it returns. The test checks that the
 * resource was found before it looks at the fields.
 */
#include <gtest/gtest.h>

#include "PluginHost.h"

#include <windows.h>

#include <vector>

using kalmora_host::Format;

namespace
{
struct VersionInfo
{
    bool found = false;
    DWORD fileVersionMS = 0, fileVersionLS = 0, productVersionMS = 0, productVersionLS = 0, fileType = 0;
    juce::String company, product, fileVersion, productVersion, originalFilename;
};

// The version resource as Windows reads it (the file's properties in Explorer).
VersionInfo readVersionInfo (const juce::File& file)
{
    VersionInfo info;
    const auto path = file.getFullPathName();
    DWORD ignored = 0;
    const auto size = GetFileVersionInfoSizeW (path.toWideCharPointer(), &ignored);

    // A size of 0 means the file has no version resource or could not be read.
    if (size == 0)
        return info;

    std::vector<char> data (size);
    if (! GetFileVersionInfoW (path.toWideCharPointer(), 0, size, data.data()))
        return info;

    // VerQueryValueW returns pointers into the data block, not copies, so the block has to outlive
    // their use.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (! VerQueryValueW (data.data(), L"\\", reinterpret_cast<void**> (&fixed), &length) || fixed == nullptr)
        return info;

    info.found = true;
    info.fileVersionMS = fixed->dwFileVersionMS;
    info.fileVersionLS = fixed->dwFileVersionLS;
    info.productVersionMS = fixed->dwProductVersionMS;
    info.productVersionLS = fixed->dwProductVersionLS;
    info.fileType = fixed->dwFileType;

    auto text = [&data] (const wchar_t* key)
    {
        // 040904B0 selects the US English table in Unicode. An entry missing from that table comes
        // back as an empty string, which fails the comparison in the test.
        const auto query = juce::String ("\\StringFileInfo\\040904B0\\") + juce::String (key);
        wchar_t* value = nullptr;
        UINT chars = 0;
        if (VerQueryValueW (data.data(), query.toWideCharPointer(), reinterpret_cast<void**> (&value), &chars)
            && value != nullptr)
            return juce::String (value);
        return juce::String();
    };

    info.company = text (L"CompanyName");
    info.product = text (L"ProductName");
    info.fileVersion = text (L"FileVersion");
    info.productVersion = text (L"ProductVersion");
    info.originalFilename = text (L"OriginalFilename");
    return info;
}

class VersionResource : public ::testing::TestWithParam<Format>
{
};
} // namespace

TEST_P (VersionResource, CarriesTheIdentityAndTheVersion)
{
    const auto file = kalmora_host::moduleFile (GetParam());
    const auto info = readVersionInfo (file);
    ASSERT_TRUE (info.found) << file.getFullPathName();

    EXPECT_EQ (info.fileVersionMS, DWORD (0x00010000)); // 1.0
    EXPECT_EQ (info.fileVersionLS, DWORD (0x00000002)); // .0.2
    EXPECT_EQ (info.productVersionMS, info.fileVersionMS);
    EXPECT_EQ (info.productVersionLS, info.fileVersionLS);
    EXPECT_EQ (info.fileType, DWORD (VFT_DLL));

    EXPECT_EQ (info.company, juce::String ("Qelvix"));
    EXPECT_EQ (info.product, juce::String ("Kalmora"));
    EXPECT_EQ (info.fileVersion, juce::String ("1.0.0.2"));
    EXPECT_EQ (info.productVersion, juce::String ("1.0.0.2"));

   #if JUCE_64BIT
    const char* vst2Name = "Kalmora(x64).dll";
   #else
    const char* vst2Name = "Kalmora.dll";
   #endif
    // The VST3 name is the same in 32-bit and 64-bit builds of this test; the other name follows
    // the build's own bitness.
    const char* shippedName = GetParam() == Format::vst3 ? "Kalmora(x64).vst3" : vst2Name;
    EXPECT_EQ (info.originalFilename, juce::String (shippedName));
}

INSTANTIATE_TEST_SUITE_P (Formats, VersionResource, ::testing::ValuesIn (kalmora_host::formatsUnderTest()),
                          kalmora_host::testNameOf);
