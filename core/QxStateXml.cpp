/*
 * Turns a state element into a host chunk and back, and reads preset files. Incoming bytes are
 * first decoded to well-formed text, then screened by isSafeToParse and only then given to the XML
 * parser; readChunk and readPresetFile both end in parseDocument, which keeps the last two steps
 * in that order. Attribute numbers go through std::to_chars and std::from_chars, so the decimal
 * separator of the current locale has no influence.
 */
#include "core/QxStateXml.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace QxStateXml
{
namespace
{
constexpr unsigned char chunkMagic[4] = { 'V', 'C', '2', '!' };

constexpr juce::juce_wchar replacementCharacter = 0xfffd;
} // namespace

juce::String decodeUtf8 (const void* data, size_t numBytes, bool* wasValid)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    std::vector<juce::juce_wchar> decoded;
    // One character per byte at most, plus the terminator pushed at the end, so the vector does
    // not have to grow.
    decoded.reserve (numBytes + 1);
    bool valid = true;

    for (size_t i = 0; i < numBytes && bytes[i] != 0;)
    {
        const auto lead = bytes[i];

        if (lead < 0x80)
        {
            decoded.push_back ((juce::juce_wchar) lead);
            ++i;
            continue;
        }

        int extra = 0;
        juce::uint32 c = 0, minimum = 0;

        // Stray continuation bytes and the leads 0xc0, 0xc1 and 0xf5 upwards match no branch, so
        // extra stays 0 and the byte is rejected. minimum is the smallest code point that needs
        // this length. Example: E2 82 AC starts with c = 0x2, becomes 0x82 and then 0x20ac.
        if (lead >= 0xc2 && lead <= 0xdf)      { extra = 1; c = lead & 0x1fu; minimum = 0x80; }
        else if (lead >= 0xe0 && lead <= 0xef) { extra = 2; c = lead & 0x0fu; minimum = 0x800; }
        else if (lead >= 0xf0 && lead <= 0xf4) { extra = 3; c = lead & 0x07u; minimum = 0x10000; }

        bool ok = extra > 0;

        for (int k = 1; ok && k <= extra; ++k)
        {
            // The bounds test comes first, so a sequence cut off by numBytes fails without a read
            // past the end.
            if (i + (size_t) k >= numBytes || (bytes[i + (size_t) k] & 0xc0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (bytes[i + (size_t) k] & 0x3fu);
        }

        // Refuses overlong forms, surrogates and values beyond Unicode. E0 80 80 has valid
        // continuation bytes but gives c = 0, below its minimum of 0x800.
        ok = ok && c >= minimum && c <= 0x10ffff && ! (c >= 0xd800 && c <= 0xdfff);

        if (ok)
        {
            decoded.push_back ((juce::juce_wchar) c);
            i += (size_t) extra + 1;
        }
        else
        {
            decoded.push_back (replacementCharacter);
            valid = false;
            // Only the lead byte is consumed, so an intact character behind it survives: C3 41
            // becomes U+FFFD followed by 'A'.
            ++i;
        }
    }

    if (wasValid != nullptr)
        *wasValid = valid;

    // The UTF-32 pointer carries no length; the string constructor reads up to this zero.
    decoded.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (decoded.data())));
}

juce::String decodeText (const void* data, size_t numBytes, bool* wasValid)
{
    const auto* bytes = static_cast<const unsigned char*> (data);

    if (numBytes >= 2 && ((bytes[0] == 0xfe && bytes[1] == 0xff) || (bytes[0] == 0xff && bytes[1] == 0xfe)))
    {
        // The framework's UTF-16 conversion yields well-formed text.
        if (wasValid != nullptr)
            *wasValid = true;

        // The copy is followed by zeros the block owns, in case the conversion looks past the last
        // unit. The length passed on does not count them.
        juce::MemoryBlock padded (data, numBytes);
        padded.append ("\0\0\0\0", 4);
        return juce::String::createStringFromData (padded.getData(), (int) numBytes);
    }

    if (numBytes >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
        return decodeUtf8 (bytes + 3, numBytes - 3, wasValid);

    return decodeUtf8 (bytes, numBytes, wasValid);
}

juce::String formatNumber (double value)
{
    // With 20 significant digits, sign, point, leading zeros and exponent stay under 30
    // characters, so the conversion cannot run out of room.
    char text[64];
    const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::general, 20);
    return juce::String (text, (size_t) (result.ptr - text));
}

// Copies the numeric prefix into an ASCII string first, because std::from_chars accepts neither
// leading blanks nor a leading plus sign. " +1.5dB" is collected as "1.5" and gives 1.5.
double readNumber (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    std::string number;
    number.reserve (32);

    if (*p == '-')
        number += '-';

    if (*p == '-' || *p == '+')
        ++p;

    // Digits on either side of the point count, so ".5" and "5." are numbers while "-" and "."
    // give 0.
    bool anyDigit = false;

    while (juce::CharacterFunctions::isDigit (*p))
    {
        number += (char) *p;
        anyDigit = true;
        ++p;
    }

    if (*p == '.')
    {
        number += '.';
        ++p;

        while (juce::CharacterFunctions::isDigit (*p))
        {
            number += (char) *p;
            anyDigit = true;
            ++p;
        }
    }

    if (! anyDigit)
        return 0.0;

    if (*p == 'e' || *p == 'E')
    {
        // Looks ahead with a second pointer and keeps the exponent only if a digit follows: "2e"
        // and "2e+" read as 2.
        auto q = p + 1;
        std::string exponent = "e";

        if (*q == '-')
            exponent += '-';

        if (*q == '-' || *q == '+')
            ++q;

        if (juce::CharacterFunctions::isDigit (*q))
        {
            while (juce::CharacterFunctions::isDigit (*q))
            {
                exponent += (char) *q;
                ++q;
            }

            number += exponent;
        }
    }

    double value = 0.0;
    const auto result = std::from_chars (number.data(), number.data() + number.size(), value, std::chars_format::general);

    if (result.ec != std::errc() || ! std::isfinite (value))
        return 0.0;

    return value;
}

bool isStateElement (const juce::XmlElement* element)
{
    return element != nullptr && element->getTagName().equalsIgnoreCase (stateTag);
}

float readParameterValue (const juce::XmlElement& element, const juce::String& id)
{
    const auto value = juce::jlimit (0.0, 1.0, readNumber (element.getStringAttribute (id)));
    // "-0" passes the limit unchanged, since -0.0 is not less than 0.0; this comparison turns it
    // into plain 0.
    return value > 0.0 ? (float) value : 0.0f; // no negative zero
}

bool isSafeToParse (const juce::String& text)
{
    // A plain text search, so a document that merely quotes one of these words in a comment or
    // attribute is refused too.
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return false;

    const auto utf32 = text.toUTF32();
    const auto* chars = utf32.getAddress();
    const auto length = (int) utf32.length();

    // A hexadecimal character reference cut off by the end of the text makes the
    // parser step over the string's terminator.
    for (int i = length; --i >= 0 && length - i <= 11;)
    {
        // "&#x" plus eight digits is 11 characters, hence the loop's limit. A text ending in
        // "&#x41" is refused, while "&#x41;" passes because ';' is no hex digit. A bare "&#x" at
        // the end counts as cut off.
        if (chars[i] == '&' && i + 2 < length && chars[i + 1] == '#' && (chars[i + 2] == 'x' || chars[i + 2] == 'X'))
        {
            bool allHex = true;
            for (int k = i + 3; k < length; ++k)
                allHex = allHex && juce::CharacterFunctions::getHexDigitValue (chars[k]) >= 0;

            if (allHex && length - (i + 3) <= 8)
                return false;
        }
    }

    // The parser takes everything from an unknown '&' up to the next ';' as the
    // entity's name, and parses that name again as XML when it starts with '<'
    // (where a cut-off reference then reads past its end). A '<' between an '&'
    // and the next ';' is refused.
    int nextSemicolon = -1, nextLessThan = -1;

    // Runs backwards so that at each '&' both variables hold the nearest match behind it. "&a<b;"
    // is refused (2 < 4); "&amp;<b>" passes because its ';' at 4 comes before the '<' at 5.
    for (int i = length; --i >= 0;)
    {
        if (chars[i] == ';')
            nextSemicolon = i;
        else if (chars[i] == '<')
            nextLessThan = i;
        else if (chars[i] == '&' && nextSemicolon >= 0 && nextLessThan >= 0 && nextLessThan < nextSemicolon)
            return false;
    }

    int tags = 0;
    bool insideElement = false;

    for (int i = 0; i < length; ++i)
    {
        if (chars[i] != '<')
            continue;

        // Each '<' counts, closing tags and comments included, so "<a></a>" uses two.
        if (++tags > maxTagsInText)
            return false;

        const auto next = i + 1 < length ? chars[i + 1] : 0;

        // A processing instruction within an element followed by text sends
        // the framework's parser round in circles for ever.
        if (next == '?' && insideElement)
            return false;

        // Never reset, so a processing instruction behind the closed root element is refused as
        // well.
        if (next != '?' && next != '!')
            insideElement = true;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parseDocument (const juce::String& text)
{
    if (text.isEmpty() || ! isSafeToParse (text))
        return nullptr;

    juce::XmlDocument document (text);
    return document.getDocumentElement();
}

std::unique_ptr<juce::XmlElement> readPresetFile (const juce::File& file)
{
    juce::FileInputStream in (file);

    if (! in.openedOk() || in.getTotalLength() > maxPresetFileBytes)
        return nullptr;

    juce::MemoryOutputStream data;
    // The limit is given again so that the copy stays bounded whatever length the file reported
    // above.
    data.writeFromInputStream (in, maxPresetFileBytes);

    return parseDocument (decodeText (data.getData(), data.getDataSize()));
}

void writeChunk (const juce::XmlElement& element, juce::MemoryBlock& dest)
{
    juce::MemoryOutputStream text;
    element.writeTo (text, juce::XmlElement::TextFormat().singleLine().withoutHeader());

    // Counts the text without the closing zero and is stored lowest byte first: 300 gives 2C 01 00
    // 00. The whole chunk is therefore length + 9 bytes.
    const auto length = (juce::uint32) text.getDataSize();
    const unsigned char lengthBytes[4] = { (unsigned char) (length & 0xff),
                                           (unsigned char) ((length >> 8) & 0xff),
                                           (unsigned char) ((length >> 16) & 0xff),
                                           (unsigned char) ((length >> 24) & 0xff) };

    dest.setSize (0);
    dest.append (chunkMagic, 4);
    dest.append (lengthBytes, 4);
    dest.append (text.getData(), text.getDataSize());
    const char zero = 0;
    dest.append (&zero, 1);
}

std::unique_ptr<juce::XmlElement> readChunk (const void* data, int sizeInBytes)
{
    // Also rules out negative sizes before the cast to size_t below.
    if (data == nullptr || sizeInBytes <= 8)
        return nullptr;

    const auto* bytes = static_cast<const unsigned char*> (data);

    if (std::memcmp (bytes, chunkMagic, 4) != 0)
        return nullptr;

    const auto length = (juce::uint32) bytes[4] | ((juce::uint32) bytes[5] << 8)
                      | ((juce::uint32) bytes[6] << 16) | ((juce::uint32) bytes[7] << 24);

    if (length == 0)
        return nullptr;

    // The stored length may claim more than was delivered: 1000 in a 50-byte chunk decodes just
    // the 42 bytes present.
    const auto available = (size_t) sizeInBytes - 8;
    return parseDocument (decodeUtf8 (bytes + 8, juce::jmin ((size_t) length, available)));
}
} // namespace QxStateXml
