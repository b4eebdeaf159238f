// The subtitles: every text the four programs write has its English line
// in subtitles.txt, and the track of a picture's texts makes the lines
// the screen shows, each in English.

#include "subtitles.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "screen/cp866.hpp"
#include "support/process.hpp"

namespace screen::detail {
namespace {

std::string Cp866(std::string_view utf8) {
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto c = cp866::DecodeUtf8(utf8, pos);
        out.push_back(static_cast<char>(cp866::FromUnicode(c.value_or('?')).value_or('?')));
    }
    return out;
}

// The texts a program's main block writes: its "..."_cp866 literals.
std::vector<std::string> ProgramTexts(const std::string& program) {
    const std::string source =
        testsupport::ReadFile(std::string(RASTERLAB_SOURCE_DIR) + "/" + program + "/main.cpp");
    // Not the operator's own name in its using declaration, operator""_cp866.
    const std::regex literal(R"re("([^"]+)"_cp866)re");
    std::vector<std::string> texts;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), literal);
         it != std::sregex_iterator(); ++it) {
        texts.push_back((*it)[1]);
    }
    return texts;
}

TEST(Subtitles, EveryTextOfTheProgramsHasItsEnglishLine) {
    int texts = 0;
    for (const std::string program : {"lines", "circles", "pie"}) {
        for (const auto& text : ProgramTexts(program)) {
            ++texts;
            const auto english = EnglishFor(text);
            ASSERT_TRUE(english.has_value()) << program << ": \"" << text << "\"";
            EXPECT_FALSE(english->empty());
        }
    }
    // lines' three captions and prompt, circles' two captions and two
    // prompts, pie's failure line (piestrokes is pie's main block).
    EXPECT_EQ(texts, 4 + 4 + 1);
    EXPECT_FALSE(EnglishFor("Пошаговый").has_value()) << "a whole text, not a part of one";
}

TEST(Subtitles, ATrackMakesTheLinesOfAPictureInEnglish) {
    SubtitleTrack track;
    const std::string caption = Cp866("Алгоритм Брезенхейма");
    const std::string prompt = Cp866("Нажмите ");
    const std::vector<TraceArg> write_caption{TraceText{caption}};
    track.step("Write", write_caption);
    track.step("WriteLn", {});
    // A line written in two parts is one line.
    const std::vector<TraceArg> first{TraceText{prompt}};
    const std::vector<TraceArg> second{TraceText{"Enter..."}};
    track.step("Write", first);
    track.step("Write", second);
    track.step("PutPixel", {});
    EXPECT_TRUE(track.take_change());
    EXPECT_EQ(track.english(),
              (std::vector<std::string>{"Bresenham's algorithm", "Press Enter..."}));
    EXPECT_FALSE(track.take_change());
    track.clear();
    EXPECT_TRUE(track.take_change());
    EXPECT_TRUE(track.english().empty());
}

}  // namespace
}  // namespace screen::detail
