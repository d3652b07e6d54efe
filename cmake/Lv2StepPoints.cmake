# Runs after JUCE has written the LV2 bundle's dsp.ttl (cmake -DTTL=<file> -P ...).
#
# JUCE 7.0.5 lists the steps of a stepped parameter as scale points whose values
# are normalised (0, 1/7, ... 1), while the parameter itself is published in its
# own range (the waveform runs 0 to 7). A host that offers only the scale points
# could then reach waveform 0 and 1 and nothing else. Every stepped parameter of
# this plug-in starts at 0 and moves in steps of 1, so the k-th scale point is
# the value k. A stepped parameter that is not a switch is also an integer, and
# the value types follow: integer and switch instead of float.

cmake_minimum_required(VERSION 3.22)

if(NOT DEFINED TTL OR NOT EXISTS "${TTL}")
    message(FATAL_ERROR "Lv2StepPoints: no dsp.ttl given (TTL=${TTL})")
endif()

file(READ "${TTL}" text)

set(result "")
set(rest "${text}")
set(step 0)
set(valueKey "rdf:value ")
set(pointsKey "lv2:scalePoint ")
string(LENGTH "${valueKey}" valueKeyLength)
string(LENGTH "${pointsKey}" pointsKeyLength)

while(TRUE)
    string(FIND "${rest}" "${valueKey}" valueAt)
    string(FIND "${rest}" "${pointsKey}" pointsAt)

    if(valueAt EQUAL -1)
        break()
    endif()

    if(NOT pointsAt EQUAL -1 AND pointsAt LESS valueAt)
        # The scale points of the next parameter begin: count from 0 again.
        math(EXPR cut "${pointsAt} + ${pointsKeyLength}")
        string(SUBSTRING "${rest}" 0 ${cut} head)
        string(SUBSTRING "${rest}" ${cut} -1 rest)
        string(APPEND result "${head}")
        set(step 0)
        continue()
    endif()

    math(EXPR cut "${valueAt} + ${valueKeyLength}")
    string(SUBSTRING "${rest}" 0 ${cut} head)
    string(SUBSTRING "${rest}" ${cut} -1 rest)
    string(FIND "${rest}" " ;" numberEnd)
    if(numberEnd EQUAL -1)
        message(FATAL_ERROR "Lv2StepPoints: a scale point value without its end in ${TTL}")
    endif()
    string(SUBSTRING "${rest}" ${numberEnd} -1 rest)
    string(APPEND result "${head}${step}")
    math(EXPR step "${step} + 1")
endwhile()

string(APPEND result "${rest}")
string(REPLACE "lv2:portProperty lv2:enumeration ;" "lv2:portProperty lv2:enumeration , lv2:integer ;" result "${result}")

# Hosts that read a property's kind from its value type (Ardour does) see the
# stepped parameters as an integer and a switch only with a matching range; the
# plug-in reads any numeric atom for them.
set(limits "(\n\tlv2:default [^\n]*\n\tlv2:minimum [^\n]*\n\tlv2:maximum [^\n]*\n\tlv2:portProperty lv2:enumeration , ")
string(REGEX REPLACE "rdfs:range atom:Float ;${limits}lv2:integer ;)" "rdfs:range atom:Int ;\\1" result "${result}")
string(REGEX REPLACE "rdfs:range atom:Float ;${limits}lv2:toggled ;)" "rdfs:range atom:Bool ;\\1" result "${result}")

if(NOT result STREQUAL text)
    file(WRITE "${TTL}" "${result}")
endif()
