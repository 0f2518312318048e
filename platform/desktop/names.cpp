/*
 * Gives each Answer, Buttons and Icon value a lowercase name, and turns names back into answers
 * only. Each table pairs enumerators with names, and one template searches any of them linearly.
 */
#include "platform/desktop/names.h"

#include <utility>

namespace tarvex::desktop {

namespace {

template <class E>
using NameTable = std::pair<E, std::string_view>;

// Ok comes first because NameIn falls back to the first entry.
constexpr NameTable<Answer> kAnswers[] = {
    {Answer::Ok, "ok"}, {Answer::Cancel, "cancel"}, {Answer::Yes, "yes"}, {Answer::No, "no"}};
constexpr NameTable<Buttons> kButtons[] = {{Buttons::Ok, "ok"},
                                           {Buttons::OkCancel, "ok-cancel"},
                                           {Buttons::YesNoCancel, "yes-no-cancel"},
                                           {Buttons::YesNo, "yes-no"}};
constexpr NameTable<Icon> kIcons[] = {{Icon::None, "none"},
                                      {Icon::Critical, "critical"},
                                      {Icon::Question, "question"},
                                      {Icon::Exclamation, "exclamation"},
                                      {Icon::Information, "information"}};

// Every table starts with the value a stray enumerator falls back to.
template <class E, std::size_t N>
std::string_view NameIn(const NameTable<E> (&table)[N], E value) {
  for (const auto& [entry, name] : table) {
    if (entry == value) return name;
  }
  // A value matching no entry, such as an Answer cast from 3, gets the first entry's name: "ok"
  // for answers, "none" for icons.
  return table[0].second;
}

}  // namespace

std::string_view AnswerName(Answer answer) {
  return NameIn(kAnswers, answer);
}

std::optional<Answer> AnswerFromName(std::string_view name) {
  // An exact, case-sensitive match: "OK" or " ok" give nothing.
  for (const auto& [answer, answerName] : kAnswers) {
    if (answerName == name) return answer;
  }
  // Unknown names are reported rather than defaulted, unlike the name lookups above.
  return std::nullopt;
}

std::string_view ButtonsName(Buttons buttons) {
  return NameIn(kButtons, buttons);
}

std::string_view IconName(Icon icon) {
  return NameIn(kIcons, icon);
}

}  // namespace tarvex::desktop
