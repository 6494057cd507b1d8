#include <gtest/gtest.h>

#include <string>

#include "view/browsing/typed_number.h"

namespace {

struct TypedCase {
    const char* name;
    std::string typed;
    std::string read;
};

TEST(WithAsciiDigits, TurnsWhatAnInputMethodTypesIntoItsAsciiForm) {
    const TypedCase cases[] = {
        {"full_width_number", "６２．５", "62.5"},
        {"ascii_number_untouched", "63.5", "63.5"},
        {"every_digit", "０１２３４５６７８９", "0123456789"},
        {"mixed_widths", "６3．5", "63.5"},
        {"signs", "－２＋１", "-2+1"},
        {"full_width_blank", "　６１", " 61"},
        // Letters, also full-width ones, stay: the number still ends where the digits end.
        {"unit_after_the_number", "６２．５ｍｍ", "62.5ｍｍ"},
        {"full_width_letter", "ｘ", "ｘ"},
        {"half_width_katakana", "ｱ６", "ｱ6"},
        // The trail byte of モ is 0x82, the lead byte of the full-width digits; with "O" behind it the
        // two bytes 0x82 0x4F would spell "０" to a reader that loses step.
        {"trail_byte_like_a_lead", "モO", "モO"},
        // The trail byte of ソ is 0x5C, which is "\\" on its own.
        {"trail_byte_in_ascii_range", "ソ６", "ソ6"},
        {"lone_lead_byte_at_the_end", "6\x82", "6\x82"},
        {"empty", "", ""},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithAsciiDigits(c.typed), c.read);
    }
}

} // namespace
