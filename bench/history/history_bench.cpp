// The print history search over 10,000 entries (30,000 rows): every cell of every row
// put in its search form (half-width, katakana, lower case) and searched for the key,
// the rows hidden and shown, the entries of the hits shown whole.
#include <benchmark/benchmark.h>

#include <string>

#include "forms/main/main_data/history_search.h"
#include "forms/main/main_data/print_history.h"
#include "platform/program/program.h"

namespace {

using tarvex::grid::Grid;
namespace md = tarvex::main_data;

constexpr int kEntries = 10'000;

// Entries as the carrier forms write them: names in kanji, kana and letters, addresses,
// telephones, item lines, a designation and the flags.
void FillHistory(Grid& history) {
  md::SetUpPrintHistory(history, tarvex::Edition::Tarvex);
  history.SetRows(md::kHistoryHeaderRows + 3 * kEntries);
  const char* senders[] = {"山田商店", "やまだ花子", "ヤマダ物産", "ABC Trading", "髙橋工務店", "ｽｽﾞｷ"};
  const char* labels[] = {"黒猫", "佐川ｸｰﾙ", "ゆうﾊﾟｯｸ", "日通", "西濃"};
  for (int k = 0; k < kEntries; ++k) {
    const int a = md::kHistoryHeaderRows + 3 * k;
    const std::string n = std::to_string(k);
    history.SetTextMatrix(a, 1, "2010年03月" + std::to_string(10 + k % 20) + "日");
    history.SetTextMatrix(a, 2, senders[k % 6]);
    history.SetTextMatrix(a, 3, "担当" + n);
    history.SetTextMatrix(a, 4, "530-" + std::to_string(1000 + k % 9000));
    history.SetTextMatrix(a, 5, "大阪府大阪市北区梅田");
    history.SetTextMatrix(a, 6, std::to_string(k % 50) + "-2-3");
    history.SetTextMatrix(a, 7, "梅田ビル" + std::to_string(k % 30) + "Ｆ");
    history.SetTextMatrix(a, 8, "06-1234-" + std::to_string(1000 + k % 9000));
    history.SetTextMatrix(a + 1, 1, labels[k % 5]);
    history.SetTextMatrix(a + 1, 2, "お届け先" + n);
    history.SetTextMatrix(a + 1, 3, "様");
    history.SetTextMatrix(a + 1, 4, "100-0004");
    history.SetTextMatrix(a + 1, 5, "東京都千代田区大手町");
    history.SetTextMatrix(a + 1, 6, "２－１");
    history.SetTextMatrix(a + 1, 8, "03-0000-" + std::to_string(1000 + k % 9000));
    history.SetTextMatrix(a + 2, 1, "2/3");
    history.SetTextMatrix(a + 2, 2, "衣類");
    history.SetTextMatrix(a + 2, 3, "雑貨・小物");
    history.SetTextMatrix(a + 2, 8, "=代引帯12");
    history.SetTextMatrix(a + 2, 9, "0");
    history.SetTextMatrix(a + 2, 10, "1.5");
    history.SetTextMatrix(a + 2, 11, "1");
    history.SetTextMatrix(a + 2, 12, "12,000");
    history.SetTextMatrix(a + 2, 13, "0");
  }
  md::NumberHistoryEntries(history);
}

// The whole history, columns 1 to 14, for a key that a third of the entries hold (in
// hiragana or in full-width katakana), and for one that no entry holds.
void BM_SearchWholeHistory(benchmark::State& state, const char* typed) {
  Grid history;
  FillHistory(history);
  const std::string key = md::SearchForm(typed);
  const tarvex::grid::CellRange range{0, 1, history.Rows() - 1, md::kHistoryColumns - 1};
  bool found = false;
  for (auto _ : state) {
    found = md::PickUpHistoryRows(history, range, key, 240);
    benchmark::DoNotOptimize(found);
  }
  state.counters["rows"] = history.Rows() - md::kHistoryHeaderRows;
}
BENCHMARK_CAPTURE(BM_SearchWholeHistory, kana_hit, "ﾔﾏﾀﾞ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchWholeHistory, no_hit, "存在しない")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
