#include "forms/main/main_data/row_lines.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/cp932.h"

namespace tarvex::main_data {
namespace {

// Columns 1 to 3 of each row, as the cells hold them; column 0 is never written.
using Rows = std::vector<std::vector<std::string>>;

// A grid of the rows from row 1 on.
std::unique_ptr<grid::Grid> GridOf(const Rows& rows) {
  auto grid = std::make_unique<grid::Grid>(static_cast<int>(rows.size()) + 1, 4);
  for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
    grid->SetTextMatrix(row, 0, "not written");
    for (int col = 1; col <= 3; ++col) grid->SetTextMatrix(row, col, rows[row - 1][col - 1]);
  }
  return grid;
}

// The lines as the save wrote them before it wrote in pieces: each field encoded whole.
std::string LinesOf(const Rows& fields) {
  std::string lines;
  for (const auto& row : fields) {
    for (const std::string& field : row) lines += (field.empty() ? " " : text::EncodeCp932(field)) + "\t";
    lines += " \r\n";
  }
  return lines;
}

// What a write handed to `put`, piece by piece.
struct Written {
  std::vector<std::string> pieces;
  std::string Joined() const {
    std::string joined;
    for (const std::string& piece : pieces) joined += piece;
    return joined;
  }
};

files::PutBytes Into(Written& written, std::size_t failAt = SIZE_MAX) {
  return [&written, failAt](std::string_view piece) {
    if (written.pieces.size() == failAt) {
      errno = ENOSPC;
      return false;
    }
    written.pieces.emplace_back(piece);
    return true;
  };
}

// Characters of one, two and three bytes in UTF-8 that take one or two in code page 932,
// and malformed bytes (each read as "?", a lead byte without its continuation bytes too).
const std::string kMixed = "a髙ｶﾞ①\xE3\x81" "b\x81\xE3\x81\x82\x83" "ー\xF0\x9F";

// Lines cut into pieces of every small size, a field larger than a piece among them, join
// to the lines the fields give when each is encoded whole: no character and no malformed
// byte run is parted, none is lost or doubled, and no piece is larger than its room.
TEST(WriteRowLinesTest, PiecesOfAnySizeJoinToTheLinesTheWholeFieldsGive) {
  std::string longField;
  for (int i = 0; i < 6; ++i) longField += "あいう " + kMixed;
  const Rows rows = {
      {"山田太郎", "", "ﾔﾏﾀﾞ"},
      {"  lead and trail  ", "   ", "a\tb\r\nc"},
      {longField, "x", kMixed},
      {"", "", ""},
      {"東京都千代田区", longField + "\xE3", "最後"},
  };
  const std::string expected = LinesOf({{"山田太郎", "", "ﾔﾏﾀﾞ"},
                                        {"  lead and trail", "", "a b  c"},
                                        {longField, "x", kMixed},
                                        {"", "", ""},
                                        {"東京都千代田区", longField + "\xE3", "最後"}});
  const std::unique_ptr<grid::Grid> grid = GridOf(rows);
  for (std::size_t room = 8; room <= 64; ++room) {
    SCOPED_TRACE(room);
    Written written;
    bool lossless = true;
    ASSERT_TRUE(WriteRowLines(*grid, 1, 1, 3, Into(written), &lossless, room));
    EXPECT_FALSE(lossless);
    EXPECT_EQ(written.Joined(), expected);
    for (const std::string& piece : written.pieces) {
      EXPECT_FALSE(piece.empty());
      EXPECT_LE(piece.size(), room);
    }
  }
  EXPECT_EQ(RowLinesBytes(*grid, 1, 1, 3), expected);
}

// At its own room of 1 MiB: a field of some megabytes, cut where it would part a character,
// and the lines around it.
TEST(WriteRowLinesTest, AFieldLargerThanTheWholeRoomIsWrittenWhole) {
  std::string huge = "a";  // the room's end falls inside a character of three bytes
  while (huge.size() < 3 * kRowLinesPieceBytes) huge += "髙ｶ";
  const Rows rows = {{"before", "", ""}, {"x", huge, "y"}, {"", "", "after"}};
  Written written;
  ASSERT_TRUE(WriteRowLines(*GridOf(rows), 1, 1, 3, Into(written)));
  EXPECT_EQ(written.Joined(), LinesOf(rows));
  EXPECT_GE(written.pieces.size(), 3u);
  for (const std::string& piece : written.pieces) EXPECT_LE(piece.size(), kRowLinesPieceBytes);
}

// A character code page 932 cannot hold stops the exact write (EILSEQ) before a byte of
// its field is put, also in a part of a field larger than the room; a piece that cannot
// be put stops the write with its errno. What was put before stays put.
TEST(WriteRowLinesTest, AnUnheldCharacterOrAFailedPutStopsTheWrite) {
  const std::string held = "山田太郎";
  struct Case {
    const char* what;
    Rows rows;
    std::size_t failAt;  // the piece `put` fails on
    int error;
  };
  const Case cases[] = {
      {"an emoji in the last row", {{held, held, held}, {held, "山田😀", held}}, SIZE_MAX, EILSEQ},
      {"a character code page 932 lacks in a long field",
       {{held, std::string(100, 'a') + "𠮷" + std::string(100, 'b'), held}}, SIZE_MAX, EILSEQ},
      {"the disk full at the third piece", {{held, held, held}, {held, held, held}}, 2, ENOSPC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Written written;
    errno = 0;
    EXPECT_FALSE(WriteRowLines(*GridOf(c.rows), 1, 1, 3, Into(written, c.failAt), nullptr, 16));
    EXPECT_EQ(errno, c.error);
    const std::string put = written.Joined();
    EXPECT_EQ(put.find('?'), std::string::npos) << put;
    bool lossless = true;
    EXPECT_EQ(put, RowLinesBytes(*GridOf(c.rows), 1, 1, 3, &lossless).substr(0, put.size()));
    EXPECT_EQ(lossless, c.error != EILSEQ);
  }
}

}  // namespace
}  // namespace tarvex::main_data
