#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The state element's text forms: the host chunk ("VC2!", length, the element on
// one line, a zero byte), the number format of its attributes, and parsing of
// state and preset texts that come from outside.
namespace QxStateXml
{
// Tag of the state element; compared ignoring case when reading.
inline constexpr const char* stateTag = "KALMORA";
// The attributes holding the preset name and the current preset file.
inline constexpr const char* presetNameAttribute = "presetName";
inline constexpr const char* presetFileAttribute = "lastPresetFolder";

// Texts with more tags than this are refused: the state element has no children,
// and the XML parser recurses once per nesting level.
inline constexpr int maxTagsInText = 512;

// Preset files beyond this size are not read.
inline constexpr juce::int64 maxPresetFileBytes = 16 * 1024 * 1024;

// A number as the state writes it: the value as a double in general notation
// with up to 20 significant digits ("%.20g" in the C locale), so 0.5 -> "0.5",
// 1 -> "1", a float 0.3 -> "0.30000001192092895508".
juce::String formatNumber (double value);

// Reads a number the way attributes are read: leading blanks skipped, an
// optional sign, digits with an optional fraction and exponent, reading stops at
// the first character that does not belong. Text without a leading number, and
// anything that is not a finite double ("nan", "inf", "1e999"), gives 0.
double readNumber (const juce::String& text);

// True when the element is a state element (tag "KALMORA", any letter case).
bool isStateElement (const juce::XmlElement* element);

// Reads the parameter attribute `id` of a state element as a normalised value:
// absent or non-numeric gives 0; the result is limited to 0..1, which is what
// the parameter's own clamping would make of any value outside.
float readParameterValue (const juce::XmlElement& element, const juce::String& id);

// False for texts that declare a DOCTYPE or entities (the parser expands nested
// entities without limit), hold more than maxTagsInText tags, or carry a
// processing instruction after the first element has begun (the parser can
// loop for ever on one), end in a cut-off hexadecimal character reference, or
// hold a '<' between an '&' and the next ';' (the parser reads past the end of
// the text on both). A leading XML declaration is fine.
bool isSafeToParse (const juce::String& text);

// Decodes UTF-8 bytes up to the first zero byte or numBytes. Every byte that
// does not start a well-formed sequence becomes U+FFFD (the framework's own
// decoder would step over the end of a string on such bytes). When wasValid is
// given it tells whether the bytes were well-formed UTF-8 throughout.
juce::String decodeUtf8 (const void* data, size_t numBytes, bool* wasValid = nullptr);

// Decodes a file's bytes: UTF-16 with a byte-order mark, else UTF-8 (an UTF-8
// byte-order mark is skipped).
juce::String decodeText (const void* data, size_t numBytes, bool* wasValid = nullptr);

// Parses a whole XML document; refused or malformed text gives nullptr.
std::unique_ptr<juce::XmlElement> parseDocument (const juce::String& text);

// Reads and parses a preset file (any well-formed document, with or without a
// declaration); a missing, oversized, refused or malformed file gives nullptr.
std::unique_ptr<juce::XmlElement> readPresetFile (const juce::File& file);

// Writes the element as a host chunk, replacing dest's content.
void writeChunk (const juce::XmlElement& element, juce::MemoryBlock& dest);

// Decodes a host chunk: more than 8 bytes, the magic, a length above 0; the
// text is min(length, size - 8) bytes of UTF-8. Anything else gives nullptr.
// Chunks whose text carries an XML declaration are read as well.
std::unique_ptr<juce::XmlElement> readChunk (const void* data, int sizeInBytes);
} // namespace QxStateXml
