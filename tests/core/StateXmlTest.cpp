/*
 * Exercises saving and restoring the processor state as XML, both in the binary chunk a host keeps
 * and in preset files. Many tests build a chunk with chunkFor, pass it to setStateInformation and
 * read back parameters, preset name and preset file; others compare the exact text that
 * getStateInformation writes. The reader either accepts a chunk, with absent attributes read as
 * zero or empty text, or leaves the processor untouched. Parameters travel as normalised numbers
 * while valueOf reports them in their own ranges, so 0.5 for lfo_wave comes out as 4.
 */
#include <gtest/gtest.h>

#include "core/KalmoraAudioProcessor.h"
#include "core/QxStateXml.h"
#include "MessageLoop.h"
#include "support/AllocationCounter.h"

#include <cmath>
#include <cstring>
#include <string>
#include <thread>

namespace
{
const std::string defaultText =
    "<KALMORA pluginVersion=\"1\" presetName=\"Preset\" lastPresetFolder=\"\" lfo_wave=\"0\" lfo_phase=\"0\""
    " lfo_smooth=\"0\" tp_rate=\"0.5\" tp_ratesync=\"0\" tp_depth=\"1\" tp_width=\"0\" filter_low=\"0.5\""
    " filter_high=\"0.5\" mastervol=\"0.5\" bypass=\"0\"/>";

// A chunk laid out by hand: magic, little-endian length, text, zero byte.
juce::MemoryBlock chunkFor (const std::string& text, juce::uint32 lengthField, const char* magic = "VC2!")
{
    juce::MemoryBlock block;
    block.append (magic, 4);
    // The shifts put the lowest byte first whatever the byte order of the machine: 4000 is 0x0FA0
    // and becomes a0 0f 00 00.
    const unsigned char length[4] = { (unsigned char) lengthField, (unsigned char) (lengthField >> 8),
                                      (unsigned char) (lengthField >> 16), (unsigned char) (lengthField >> 24) };
    block.append (length, 4);
    block.append (text.data(), text.size());
    block.append ("", 1);
    return block;
}

juce::MemoryBlock chunkFor (const std::string& text) { return chunkFor (text, (juce::uint32) text.size()); }

// Drops the 8 header bytes and the final zero, so a chunk of 237 bytes gives 228 characters. The
// chunk needs at least 9 bytes, or the unsigned subtraction wraps around.
std::string chunkText (const juce::MemoryBlock& chunk)
{
    return std::string (static_cast<const char*> (chunk.getData()) + 8, chunk.getSize() - 9);
}

// The cast relies on char32_t and JUCE's UTF-32 unit having the same width. The text has to end
// with a zero unit, where the String constructor stops.
juce::String utf32 (const char32_t* text)
{
    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (text)));
}

// Gives the value in the parameter's own range, not the normalised one. The id must exist, since
// getRawParameterValue answers null for an unknown id and the result is dereferenced here.
float valueOf (KalmoraAudioProcessor& p, const char* id)
{
    return p.getValueTreeState().getRawParameterValue (id)->load();
}

std::vector<float> allNormalised (KalmoraAudioProcessor& p)
{
    std::vector<float> values;
    for (auto* param : p.getParameters())
        values.push_back (param->getValue());
    return values;
}

// A "billion laughs" document: ten levels of ten-fold entity expansion.
std::string entityBomb()
{
    std::string dtd = "<!DOCTYPE KALMORA [<!ENTITY a0 \"lollollollol\">";
    // Each level refers ten times to the one below. With 12 characters in a0, a9 stands for
    // 12,000,000,000 characters, although the document itself stays below one kilobyte.
    for (int i = 1; i < 10; ++i)
    {
        dtd += "<!ENTITY a" + std::to_string (i) + " \"";
        for (int j = 0; j < 10; ++j)
            dtd += "&a" + std::to_string (i - 1) + ";";
        dtd += "\">";
    }
    return "<?xml version=\"1.0\"?>" + dtd + "]><KALMORA presetName=\"&a9;\" tp_depth=\"0.25\"/>";
}
} // namespace

TEST (StateXml, FreshProcessorGivesTheExactDefaultChunk)
{
    KalmoraAudioProcessor p;
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);

    // Checks the test's own constant first, so that a mistyped default text is not mistaken for a
    // wrong chunk size.
    ASSERT_EQ (defaultText.size(), 228u);
    ASSERT_EQ (chunk.getSize(), 8u + 228u + 1u);

    const auto* bytes = static_cast<const unsigned char*> (chunk.getData());
    EXPECT_EQ (0, std::memcmp (bytes, "VC2!", 4));
    EXPECT_EQ (bytes[4], 228);
    EXPECT_EQ (bytes[5], 0);
    EXPECT_EQ (bytes[6], 0);
    EXPECT_EQ (bytes[7], 0);
    EXPECT_EQ (chunkText (chunk), defaultText);
    EXPECT_EQ (bytes[8 + 228], 0);
}

TEST (StateXml, GetStateReplacesTheDestinationsContent)
{
    KalmoraAudioProcessor p;
    // Starts larger than the result and filled with zeros. Appending would give 5237 bytes, and
    // overwriting in place would leave 5000.
    juce::MemoryBlock chunk (5000, true);
    p.getStateInformation (chunk);
    EXPECT_EQ (chunk.getSize(), 237u);
}

// Parameter floats are widened to double before they are written, which makes their rounding
// visible: 0.3f becomes 0.30000001192092895508. Trailing zeros are dropped, so 0.5 stays short.
TEST (StateXml, NumbersAreFloatsWidenedAndWrittenWithTwentyDigits)
{
    struct Case { double value; const char* text; };
    const Case cases[] = {
        { 0.0, "0" }, { 1.0, "1" }, { 0.5, "0.5" },
        { (double) 0.3f, "0.30000001192092895508" },
        { (double) (3.0f / 7.0f), "0.42857143282890319824" },
        { (double) 1.0e-10f, "1.00000001335143196e-10" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (QxStateXml::formatNumber (c.value), juce::String (c.text));
}

// Reading takes the longest number at the start and ignores the rest: 3.5abc gives 3.5, an
// exponent without digits is dropped, and 0x10 stops after the 0. Text without a number,
// not-a-number and overflow give 0, so no infinite value can reach a parameter. The last row reads
// a written 0.3f back to exactly the same double.
TEST (StateXml, NumbersAreReadByTheLeadingNumberRule)
{
    struct Case { const char* text; double value; };
    const Case cases[] = {
        { "0.5", 0.5 },   { "  0.25", 0.25 }, { "+1", 1.0 },    { "-2.5e1", -25.0 }, { "1e", 1.0 },
        { "1e+", 1.0 },   { ".5", 0.5 },      { "3.5abc", 3.5 }, { "1.2.3", 1.2 },    { "", 0.0 },
        { "abc", 0.0 },   { "-", 0.0 },       { ".", 0.0 },      { "0x10", 0.0 },     { "nan", 0.0 },
        { "NaN", 0.0 },   { "-inf", 0.0 },    { "inf", 0.0 },    { "1e999", 0.0 },    { "-1e999", 0.0 },
        { "1e-999", 0.0 }, { "1e99999999999999999999", 0.0 }, { "0.30000001192092895508", (double) 0.3f },
    };

    for (const auto& c : cases)
    {
        const auto v = QxStateXml::readNumber (c.text);
        EXPECT_TRUE (std::isfinite (v)) << c.text;
        EXPECT_EQ (v, c.value) << c.text;
    }
}

TEST (StateXml, WriteReadWriteGivesIdenticalBytes)
{
    KalmoraAudioProcessor source;
    const float values[] = { 3.0f / 7.0f, 0.1f, 0.123456789f, 0.77f, 0.3f, 0.0001f, 1.0f, 0.0f, 0.999f, 0.2f, 1.0f };
    for (int i = 0; i < 11; ++i)
        source.setParamValue (i, values[i]);
    // The name mixes characters that have to be escaped with a control character, a non-ASCII
    // letter and a line break, so a loss in either direction changes the second chunk.
    source.setPresetName (juce::String::fromUTF8 ("Wobble & <Pan> \"x\" ^`\x7f\xc3\xa9\n"));
    source.setCurrentPresetFile ("/home/u/Presets/Wobble.qxpreset");

    juce::MemoryBlock first, second;
    source.getStateInformation (first);

    KalmoraAudioProcessor target;
    target.setStateInformation (first.getData(), (int) first.getSize());
    target.getStateInformation (second);

    // The texts are compared before the raw bytes because a failure then prints readable XML.
    EXPECT_EQ (chunkText (first), chunkText (second));
    EXPECT_TRUE (first == second);
}

TEST (StateXml, RoundTripRestoresParametersNameAndPresetFile)
{
    KalmoraAudioProcessor source;
    // The inputs run from 0.15 to 0.65 and no two are equal, which helps to expose parameters
    // restored in the wrong place. Parameters with steps may round them, so the target is compared
    // with the source and not with these numbers.
    for (int i = 0; i < 11; ++i)
        source.setParamValue (i, 0.05f * (float) (i + 3));
    source.setPresetName ("Slow Pan");
    source.setCurrentPresetFile ("/tmp/Slow Pan.qxpreset");

    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    KalmoraAudioProcessor target;
    target.setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_EQ (allNormalised (target), allNormalised (source));
    EXPECT_EQ (target.getPresetName(), juce::String ("Slow Pan"));
    // Here the state is set on the test's own thread, so the Value has to be up to date at once,
    // without running the message loop.
    EXPECT_EQ (target.getPresetNameValue().toString(), juce::String ("Slow Pan"));
    // The path of the current preset file travels in the lastPresetFolder attribute; the state has
    // no separate attribute for it.
    EXPECT_EQ (target.getCurrentPresetFile(), juce::String ("/tmp/Slow Pan.qxpreset"));
}

TEST (StateXml, EscapingOfTextAttributes)
{
    KalmoraAudioProcessor p;
    p.setPresetName (juce::String::fromUTF8 ("a&b\"c<d>e'f^g`h\x7f\tz\xc3\xa9"));
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);

    // Ampersand, quote and angle brackets get named entities. The caret, backtick, delete
    // character, tab and accented letter become decimal references, and the apostrophe stays as it
    // is.
    EXPECT_NE (chunkText (chunk).find ("presetName=\"a&amp;b&quot;c&lt;d&gt;e'f&#94;g&#96;h&#127;&#9;z&#233;\""),
               std::string::npos)
        << chunkText (chunk);
}

TEST (StateXml, ElementRulesOfTheReader)
{
    struct Case
    {
        const char* name;
        std::string text;
        float depth;  // expected tp_depth afterwards
        float wave;   // expected lfo_wave afterwards
        const char* presetName;
    };

    // Leaves out tp_depth so that a row can add it or omit it. Since the default depth is 1, the
    // expected 0 in the second row shows that an absent attribute does not fall back to the
    // default.
    const std::string all = " lfo_wave=\"0.5\" lfo_phase=\"0\" lfo_smooth=\"0\" tp_rate=\"0.5\" tp_ratesync=\"0\""
                            " tp_width=\"0\" filter_low=\"0.5\" filter_high=\"0.5\" mastervol=\"0.5\" bypass=\"0\"";
    // The numbers are normalised and lfo_wave has steps from 0 to 7: 0.5 times 7 is 3.5 and rounds
    // to 4, while 0.4285714 times 7 is just below 3 and rounds to 3. An input of 12 is clamped to
    // 1 first and gives 7. Rows without presetName expect an empty name.
    const Case cases[] = {
        { "lower-case tag", "<kalmora presetName=\"low\" tp_depth=\"0.25\"" + all + "/>", 0.25f, 4.0f, "low" },
        { "missing attribute gives 0", "<KALMORA presetName=\"m\"" + all + "/>", 0.0f, 4.0f, "m" },
        { "wave 0.4285714 is 3", "<KALMORA tp_depth=\"1\" lfo_wave=\"0.4285714\"/>", 1.0f, 3.0f, "" },
        { "nan gives 0", "<KALMORA presetName=\"n\" tp_depth=\"nan\" lfo_wave=\"NaN\"/>", 0.0f, 0.0f, "n" },
        { "1e999 gives 0", "<KALMORA tp_depth=\"1e999\" lfo_wave=\"-inf\"/>", 0.0f, 0.0f, "" },
        { "beyond range clamps", "<KALMORA tp_depth=\"1e300\" lfo_wave=\"12\"/>", 1.0f, 7.0f, "" },
        { "non-numeric gives 0", "<KALMORA tp_depth=\"loud\" lfo_wave=\"x1\"/>", 0.0f, 0.0f, "" },
        { "with declaration and children", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KALMORA tp_depth=\"0.75\">"
                                           "<child a=\"1\"/>text</KALMORA>", 0.75f, 0.0f, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KalmoraAudioProcessor p;
        const auto chunk = chunkFor (c.text);
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_FLOAT_EQ (valueOf (p, "tp_depth"), c.depth);
        EXPECT_FLOAT_EQ (valueOf (p, "lfo_wave"), c.wave);
        EXPECT_EQ (p.getPresetName(), juce::String (c.presetName));
        EXPECT_EQ (p.getCurrentPresetFile(), juce::String());

        // Goes through the whole parameter list, because a bad number must not leak into
        // parameters that the row does not name either.
        for (auto* param : p.getParameters())
            EXPECT_TRUE (std::isfinite (param->getValue()));
    }
}

TEST (StateXml, BadChunksChangeNothing)
{
    const auto good = chunkFor ("<KALMORA presetName=\"bad\" tp_depth=\"0.25\"/>");
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    juce::Random rng (1234);
    juce::MemoryBlock noise (4096);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) rng.nextInt (256);
    juce::MemoryBlock noiseWithMagic = chunkFor ("", 4000);
    noiseWithMagic.append (noise.getData(), 4000);

    std::string deep = "<KALMORA tp_depth=\"0.25\">";
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";

    // A size of -1 stands for the real size of the block. Other sizes are passed as given, which
    // lets the last row announce 100 bytes together with a null pointer.
    struct Case { const char* name; juce::MemoryBlock chunk; int size; };
    const Case cases[] = {
        { "empty", {}, 0 },
        { "eight bytes", juce::MemoryBlock (good.getData(), 8), 8 },
        { "wrong magic", chunkFor ("<KALMORA tp_depth=\"0.25\"/>", 26, "VC1!"), -1 },
        { "zero length", chunkFor ("<KALMORA tp_depth=\"0.25\"/>", 0), -1 },
        { "other tag", chunkFor ("<KALMORAX tp_depth=\"0.25\"/>"), -1 },
        { "unclosed element", chunkFor ("<KALMORA presetName=\"bad\" tp_depth=\"0.25\"><a>"), -1 },
        { "entity bomb", chunkFor (entityBomb()), -1 },
        { "doctype", chunkFor ("<!DOCTYPE x SYSTEM \"/etc/passwd\"><KALMORA presetName=\"&x;\" tp_depth=\"0.25\"/>"), -1 },
        { "deep nesting", chunkFor (deep), -1 },
        { "cut-off character reference", chunkFor ("<KALMORA presetName=\"x\" tp_depth=\"0.25\">&#x"), -1 },
        { "markup inside an entity name", chunkFor ("<KALMORA presetName=\"e\" tp_depth=\"0.25\">&<a>&#x;</KALMORA>"), -1 },
        { "cut-off reference in a value", chunkFor ("<KALMORA tp_depth=\"0.25\" presetName=\"&#x4"), -1 },
        { "processing instruction in the element", chunkFor ("<KALMORA presetName=\"pi\" tp_depth=\"0.25\"><?x?>a</KALMORA>"), -1 },
        { "random bytes", noise, -1 },
        { "random bytes after the magic", noiseWithMagic, -1 },
        { "null data", {}, 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KalmoraAudioProcessor p;
        // Index 5 is tp_depth. The value 0.5 differs from the default of 1 and from the 0.25 in
        // the chunks, so a partial load and a reset would both show.
        p.setParamValue (5, 0.5f);
        p.setPresetName ("kept");
        p.setCurrentPresetFile ("/kept.qxpreset");
        const auto before = allNormalised (p);

        const auto size = c.size >= 0 ? c.size : (int) c.chunk.getSize();
        {
            // Bounds the work as well as the result. The deep nesting row opens 200,000 elements,
            // so one allocation per element would already go far beyond the limit of 20,000.
            kalmora_test::ScopedAllocationCounter allocations;
            p.setStateInformation (c.chunk.getSize() > 0 ? c.chunk.getData() : nullptr, size);
            EXPECT_LT (allocations.count(), 20000u);
        }

        EXPECT_EQ (allNormalised (p), before);
        EXPECT_EQ (p.getPresetName(), juce::String ("kept"));
        EXPECT_EQ (p.getCurrentPresetFile(), juce::String ("/kept.qxpreset"));
    }
}

TEST (StateXml, MalformedUtf8IsReadWithReplacementCharacters)
{
    // A lone 0xff and a truncated sequence inside the preset name.
    const std::string text = "<KALMORA presetName=\"a\xff" "b\xe2\x82\" tp_depth=\"0.25\"/>";
    KalmoraAudioProcessor p;
    const auto chunk = chunkFor (text);
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_FLOAT_EQ (valueOf (p, "tp_depth"), 0.25f);
    // Each malformed byte gives one replacement character, so the truncated pair gives two. The
    // quote after it must still end the attribute, or tp_depth would be lost.
    EXPECT_EQ (p.getPresetName(), utf32 (U"a\xfffd" "b\xfffd\xfffd"));

    juce::MemoryBlock written;
    p.getStateInformation (written);
    EXPECT_NE (chunkText (written).find ("presetName=\"a&#65533;b&#65533;&#65533;\""), std::string::npos);
}

TEST (StateXml, Utf8DecodingTable)
{
    struct Case { const char* bytes; const char32_t* expected; bool valid; };
    // Rejected sequences are replaced byte by byte and not as a unit: the two-byte overlong form
    // gives two U+FFFD, the surrogate three and the value beyond the Unicode range four.
    const Case cases[] = {
        { "plain", U"plain", true },
        { "caf\xc3\xa9", U"caf\u00e9", true },
        { "\xf0\x9f\x8e\xb5", U"\U0001f3b5", true },
        { "\xc0\x80", U"\ufffd\ufffd", false },         // overlong NUL
        { "\xed\xa0\x80", U"\ufffd\ufffd\ufffd", false }, // surrogate
        { "\xf4\x90\x80\x80", U"\ufffd\ufffd\ufffd\ufffd", false }, // beyond U+10FFFF
        { "a\xe2\x82", U"a\ufffd\ufffd", false },      // truncated at the end
    };

    for (const auto& c : cases)
    {
        // Starts as the opposite of the expected result, so the check fails if decodeUtf8 does not
        // set the flag.
        bool valid = ! c.valid;
        const auto decoded = QxStateXml::decodeUtf8 (c.bytes, std::strlen (c.bytes), &valid);
        EXPECT_EQ (decoded, utf32 (c.expected))
            << c.bytes;
        EXPECT_EQ (valid, c.valid) << c.bytes;
    }
}

TEST (StateXml, LengthBeyondTheDataReadsWhatIsThere)
{
    const std::string text = "<KALMORA presetName=\"short\" tp_depth=\"0.25\"/>";
    auto chunk = chunkFor (text, 100000);
    // Cuts the block right after the text. The reader has to stop at the size it was given and can
    // rely neither on the length field of 100000 nor on a terminator.
    chunk.setSize (8 + text.size()); // no zero byte either

    KalmoraAudioProcessor p;
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_FLOAT_EQ (valueOf (p, "tp_depth"), 0.25f);
    EXPECT_EQ (p.getPresetName(), juce::String ("short"));
}

TEST (StateXml, ChunksOfTheFrameworksOwnWriterAreRead)
{
    juce::XmlElement e ("KALMORA");
    e.setAttribute ("presetName", "framework");
    e.setAttribute ("tp_depth", 0.25);
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (e, chunk);
    // Confirms that this chunk begins with an XML declaration, which the processor's own chunks do
    // not have. Without it the test would cover nothing new.
    ASSERT_NE (chunkText (chunk).find ("<?xml"), std::string::npos);

    KalmoraAudioProcessor p;
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_FLOAT_EQ (valueOf (p, "tp_depth"), 0.25f);
    EXPECT_EQ (p.getPresetName(), juce::String ("framework"));
}

TEST (StateXml, RestoredStateCanBeUndone)
{
    KalmoraAudioProcessor p;
    const auto chunk = chunkFor ("<KALMORA tp_depth=\"0.25\"/>");
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_FLOAT_EQ (valueOf (p, "tp_depth"), 0.25f);

    // Undoes until nothing is left, so the test does not depend on how many steps a restore
    // records. The depth must then be back at its default of 1.
    while (p.undoManager->canUndo())
        p.undo();
    EXPECT_FLOAT_EQ (valueOf (p, "tp_depth"), 1.0f);
}

TEST (StateXml, StateSetAndReadOnAnotherThread)
{
    KalmoraAudioProcessor source;
    source.setParamValue (5, 0.25f);
    source.setParamValue (0, 5.0f / 7.0f);
    source.setPresetName ("Threaded");
    source.setCurrentPresetFile ("/t.qxpreset");
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    KalmoraAudioProcessor target;
    juce::MemoryBlock echoed;
    // The lambda works on the locals by reference, which is valid because the thread is joined
    // before they are read or destroyed.
    std::thread host ([&] {
        target.setStateInformation (chunk.getData(), (int) chunk.getSize());
        target.getStateInformation (echoed);
    });
    host.join();

    // The message loop has not run yet, so the chunk read on the other thread must already hold
    // the new name, ahead of the shared Value.
    EXPECT_TRUE (echoed == chunk);
    EXPECT_EQ (allNormalised (target), allNormalised (source));

    // The preset-name value itself follows on the message thread.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    // Polls in slices of 5 ms and gives up after 2 seconds. A timeout is reported by the
    // comparison that follows.
    while (target.getPresetNameValue().toString() != "Threaded" && juce::Time::getMillisecondCounterHiRes() - start < 2000.0)
        kalmora_test::runMessageLoopFor (5);
    EXPECT_EQ (target.getPresetNameValue().toString(), juce::String ("Threaded"));
}

TEST (StateXml, CreateStateXmlAndLoadStateXml)
{
    KalmoraAudioProcessor p;
    p.setParamValue (7, 0.125f);
    p.setPresetName ("Xml");
    auto xml = p.createStateXml();
    EXPECT_EQ (xml.getTagName(), juce::String ("KALMORA"));
    // Three attributes for version, name and preset path, plus eleven parameters.
    EXPECT_EQ (xml.getNumAttributes(), 14);
    EXPECT_EQ (xml.getAttributeName (0), juce::String ("pluginVersion"));
    EXPECT_EQ (xml.getAttributeName (13), juce::String ("bypass"));
    EXPECT_EQ (xml.getStringAttribute ("filter_low"), juce::String ("0.125"));

    KalmoraAudioProcessor q;
    // A null pointer and an element with a foreign tag are both ignored, so the name is still the
    // default after the two calls.
    q.loadStateXml (nullptr);
    juce::XmlElement other ("OTHER");
    other.setAttribute ("presetName", "no");
    q.loadStateXml (&other);
    EXPECT_EQ (q.getPresetName(), juce::String ("Preset"));

    // The element is a local object passed by address, so loadStateXml must not take ownership of
    // it.
    q.loadStateXml (&xml);
    EXPECT_FLOAT_EQ (valueOf (q, "filter_low"), 0.125f);
    EXPECT_EQ (q.getPresetName(), juce::String ("Xml"));
}

TEST (StateXml, PresetFileFormAndReading)
{
    KalmoraAudioProcessor p;
    p.setPresetName ("Disk");
    // createTempFile only picks an unused path, so the folder has to be created before files go
    // into it.
    const auto dir = juce::File::createTempFile ("presets");
    dir.createDirectory();
    const auto file = dir.getChildFile ("Disk.qxpreset");

    ASSERT_TRUE (p.createStateXml().writeTo (file));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<KALMORA pluginVersion=\"1\""));
    EXPECT_TRUE (text.contains ("\r\n        ")); // continuation lines line up after "<KALMORA"
    EXPECT_TRUE (text.endsWith ("/>\r\n"));

    auto read = QxStateXml::readPresetFile (file);
    ASSERT_NE (read, nullptr);
    KalmoraAudioProcessor q;
    q.loadStateXml (read.get());
    EXPECT_EQ (q.getPresetName(), juce::String ("Disk"));

    const auto bomb = dir.getChildFile ("Bomb.qxpreset");
    bomb.replaceWithText (entityBomb());
    // A file that is refused and a file that does not exist look the same to the caller: both give
    // null.
    EXPECT_EQ (QxStateXml::readPresetFile (bomb), nullptr);
    EXPECT_EQ (QxStateXml::readPresetFile (dir.getChildFile ("missing.qxpreset")), nullptr);

    dir.deleteRecursively();
}

TEST (StateXml, EscapingTableOfPresetNames)
{
    // One character per row, written inside the preset name; the expected text is
    // what the state's text rules make of it.
    struct Case { const char32_t* name; const char* written; };
    // References are decimal code points: U+20AC is written as 8364, and U+1F3B5 as the single
    // number 127925 instead of a surrogate pair. The last rows hold characters that pass through
    // unchanged.
    const Case cases[] = {
        { U"\x01", "&#1;" },          { U"\x1f", "&#31;" },        { U"\n", "&#10;" },
        { U"\r", "&#13;" },           { U"\t", "&#9;" },           { U"\x7f", "&#127;" },
        { U"^", "&#94;" },            { U"`", "&#96;" },           { U"&", "&amp;" },
        { U"\"", "&quot;" },          { U"<", "&lt;" },            { U">", "&gt;" },
        { U"\x80", "&#128;" },        { U"\u00fc", "&#252;" },     { U"\u20ac", "&#8364;" },
        { U"\U0001f3b5", "&#127925;" },
        { U"'", "'" },                { U"\\", "\\" },             { U"~{|}", "~{|}" },
        { U"a Z 0 9 . , ; : - ( ) _ + = ? ! $ # @ [ ] / * %", "a Z 0 9 . , ; : - ( ) _ + = ? ! $ # @ [ ] / * %" },
    };

    for (const auto& c : cases)
    {
        KalmoraAudioProcessor p;
        p.setPresetName (utf32 (c.name));
        juce::MemoryBlock chunk;
        p.getStateInformation (chunk);
        // Including the start of the next attribute pins down both ends of the value, so extra
        // characters after the escaped text would break the match.
        const auto expected = std::string ("presetName=\"") + c.written + "\" lastPresetFolder=";
        EXPECT_NE (chunkText (chunk).find (expected), std::string::npos) << c.written << "\n" << chunkText (chunk);

        // The escaped text reads back as the original character.
        KalmoraAudioProcessor q;
        q.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (q.getPresetName(), utf32 (c.name)) << c.written;
    }
}

// The limit is tested before an attribute is added. After lastPresetFolder the first line holds 58
// characters, which is not over 60, so lfo_wave still joins it and the break comes at 71. The
// second line is at 59 before tp_depth and ends at 72 in the same way.
TEST (StateXml, ThePresetFileTextOfTheDefaultState)
{
    // Declaration, an empty line, then the element: before an attribute, once
    // those already on the line take more than 60 characters, a new line indented
    // by the tag length plus one. CR LF after every line.
    //   line 1 attributes: 18 + 20 + 20 + 13 = 71 characters
    //   line 2: 14 + 15 + 14 + 16 + 13 = 72
    //   line 3: 13 + 17 + 18 + 16 = 64
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        "<KALMORA pluginVersion=\"1\" presetName=\"Preset\" lastPresetFolder=\"\" lfo_wave=\"0\"\r\n"
        "         lfo_phase=\"0\" lfo_smooth=\"0\" tp_rate=\"0.5\" tp_ratesync=\"0\" tp_depth=\"1\"\r\n"
        "         tp_width=\"0\" filter_low=\"0.5\" filter_high=\"0.5\" mastervol=\"0.5\"\r\n"
        "         bypass=\"0\"/>\r\n";

    KalmoraAudioProcessor p;
    const auto dir = juce::File::createTempFile ("presettext");
    ASSERT_TRUE (dir.createDirectory());
    const auto file = dir.getChildFile ("Default.qxpreset");

    ASSERT_TRUE (p.createStateXml().writeTo (file));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    EXPECT_EQ (std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()), expected);

    // Written through a temporary file: nothing else is left in the folder.
    EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    auto read = QxStateXml::readPresetFile (file);
    ASSERT_NE (read, nullptr);
    KalmoraAudioProcessor q;
    // The target is first moved away from the defaults, since loading the default state into a
    // fresh processor would prove nothing.
    q.setParamValue (5, 0.25f);
    q.setPresetName ("other");
    q.loadStateXml (read.get());
    EXPECT_EQ (allNormalised (q), allNormalised (p));
    EXPECT_EQ (q.getPresetName(), juce::String ("Preset"));

    dir.deleteRecursively();
}

TEST (StateXml, FillStateXmlOverwritesAttributesInPlace)
{
    KalmoraAudioProcessor p;
    p.setParamValue (0, 3.0f / 7.0f);
    p.setParamValue (10, 1.0f);

    // The element starts with two outdated attributes in an unusual order, which shows the
    // difference between updating in place and removing and adding again.
    juce::XmlElement e ("KALMORA");
    e.setAttribute ("tp_depth", "stale");
    e.setAttribute ("pluginVersion", "9");
    p.fillStateXml (&e);

    // The two attributes that were there keep their places and get new values;
    // the others follow in their order.
    const char* order[] = { "tp_depth", "pluginVersion", "presetName", "lastPresetFolder", "lfo_wave", "lfo_phase",
                            "lfo_smooth", "tp_rate", "tp_ratesync", "tp_width", "filter_low", "filter_high",
                            "mastervol", "bypass" };
    ASSERT_EQ (e.getNumAttributes(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (e.getAttributeName (i), juce::String (order[i])) << i;

    EXPECT_EQ (e.getStringAttribute ("tp_depth"), juce::String ("1"));
    EXPECT_EQ (e.getStringAttribute ("pluginVersion"), juce::String ("1"));
    // The attribute holds the normalised 3/7, widened from float, and not the wave number 3.
    EXPECT_EQ (e.getStringAttribute ("lfo_wave"), juce::String ("0.42857143282890319824"));
    EXPECT_EQ (e.getStringAttribute ("bypass"), juce::String ("1"));
}

TEST (StateXml, PluginVersionIsNotRead)
{
    KalmoraAudioProcessor p;
    const auto chunk = chunkFor ("<KALMORA pluginVersion=\"7.5\" presetName=\"v\" lastPresetFolder=\"/x/y.qxpreset\""
                                 " tp_depth=\"0.5\" other=\"1\"/>");
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());

    juce::MemoryBlock written;
    p.getStateInformation (written);
    const auto text = chunkText (written);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix. The incoming version 7.5 is replaced by 1, while name and path are carried over.
    EXPECT_EQ (text.rfind ("<KALMORA pluginVersion=\"1\" presetName=\"v\" lastPresetFolder=\"/x/y.qxpreset\" ", 0), 0u) << text;
    EXPECT_EQ (text.find ("other"), std::string::npos);
}

TEST (StateXml, AnElementWithoutParameterAttributesSetsEveryParameterToZero)
{
    // The second text has a tag in mixed case and attributes that are present but hold no number.
    // They must act exactly like absent ones.
    for (const char* text : { "<KALMORA/>", "<Kalmora lfo_wave=\"\" lfo_phase=\"x\" tp_rate=\" \" bypass=\"on\"/>" })
    {
        SCOPED_TRACE (text);
        KalmoraAudioProcessor p;
        // Moves the parameters away from 0 beforehand, so the zeros expected below must come from
        // the load.
        for (int i = 0; i <= 10; ++i)
            p.setParamValue (i, 0.8f);
        p.setPresetName ("before");
        p.setCurrentPresetFile ("/before.qxpreset");

        const auto chunk = chunkFor (text);
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());

        // Zero is the start of every range, not the default.
        for (auto* param : p.getParameters())
            EXPECT_EQ (param->getValue(), 0.0f) << param->getName (32);

        EXPECT_EQ (p.getPresetName(), juce::String());
        EXPECT_EQ (p.getCurrentPresetFile(), juce::String());
    }
}
