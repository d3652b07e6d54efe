#include "core/QxStateXml.h"

#include <charconv>
#include <cmath>
#include <string>

namespace QxStateXml
{
namespace
{
constexpr unsigned char chunkMagic[4] = { 'V', 'C', '2', '!' };

std::unique_ptr<juce::XmlElement> parseUtf8 (const char* data, size_t numBytes)
{
    // The UTF-8 decoder looks one byte beyond a truncated sequence; give it
    // zeros to find there instead of whatever follows the caller's data.
    juce::HeapBlock<char> copy (numBytes + 4, true);
    std::memcpy (copy.get(), data, numBytes);

    return parseDocument (juce::String::fromUTF8 (copy.get(), (int) numBytes));
}
} // namespace

juce::String formatNumber (double value)
{
    char text[64];
    const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::general, 20);
    return juce::String (text, (size_t) (result.ptr - text));
}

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
    return value > 0.0 ? (float) value : 0.0f; // no negative zero
}

bool isSafeToParse (const juce::String& text)
{
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return false;

    int tags = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p == '<' && ++tags > maxTagsInText)
            return false;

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
    data.writeFromInputStream (in, maxPresetFileBytes);
    const auto numBytes = data.getDataSize();
    data.writeRepeatedByte (0, 4);

    // Handles a UTF-8 or UTF-16 byte-order mark like the framework's file parser.
    return parseDocument (juce::String::createStringFromData (data.getData(), (int) numBytes));
}

void writeChunk (const juce::XmlElement& element, juce::MemoryBlock& dest)
{
    juce::MemoryOutputStream text;
    element.writeTo (text, juce::XmlElement::TextFormat().singleLine().withoutHeader());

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
    if (data == nullptr || sizeInBytes <= 8)
        return nullptr;

    const auto* bytes = static_cast<const unsigned char*> (data);

    if (std::memcmp (bytes, chunkMagic, 4) != 0)
        return nullptr;

    const auto length = (juce::uint32) bytes[4] | ((juce::uint32) bytes[5] << 8)
                      | ((juce::uint32) bytes[6] << 16) | ((juce::uint32) bytes[7] << 24);

    if (length == 0)
        return nullptr;

    const auto available = (size_t) sizeInBytes - 8;
    return parseUtf8 (reinterpret_cast<const char*> (bytes + 8), juce::jmin ((size_t) length, available));
}
} // namespace QxStateXml
