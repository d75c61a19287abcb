// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form_event.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "text/catalog.h"

namespace wave::window {
namespace {

using Kind = FormEvent::Kind;

// Skips leading spaces, takes the word up to the next space and leaves `rest` at that space. When
// no space follows, find gives npos, so min takes the whole remainder. For example, "  12 34"
// gives "12" and leaves " 34".
std::string_view Word(std::string_view& rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  const std::size_t end = std::min(rest.find(' '), rest.size());
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// A finite number, or none: "nan", "inf" and trailing letters are none.
std::optional<double> Number(std::string_view& rest) {
  // The word is copied so that strtod sees a terminator, and `stop` must reach it. "12px" stops at
  // 'p' and gives none. An empty word is checked on its own, because strtod reads "" as 0.
  const std::string word(Word(rest));
  char* stop = nullptr;
  const double value = std::strtod(word.c_str(), &stop);
  if (word.empty() || *stop != '\0' || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// What follows the one space after the fields: a text may begin with
// spaces of its own.
std::string_view Rest(std::string_view rest) {
  // Only one space is dropped. After "type box  a" has been read up to its name, "  a" becomes the
  // text " a".
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return rest;
}

std::optional<form::ControlId> Control(std::string_view name,
                                       const form::FormLayout& layout) {
  // Every row is visited with no early stop, so if two rows share a name, the last one wins.
  std::optional<form::ControlId> id;
  form::ForEachRow(layout, [&](const form::ControlRow& row) {
    if (row.name == name) id = row.id;
  });
  return id;
}

// Menu names are tried first, then "language-" followed by a catalog's tag. The tag's catalog
// index becomes the choice.
std::optional<MenuChoice> Choice(std::string_view name) {
  for (const MenuRow& row : kMenuRows) {
    if (name == row.name) return row.id;
  }
  constexpr std::string_view kLanguage = "language-";
  if (name.substr(0, kLanguage.size()) == kLanguage) {
    for (const text::Catalog& c : text::Catalog::All()) {
      if (c.tag() == name.substr(kLanguage.size())) {
        return LanguageChoice(c.index());
      }
    }
  }
  return std::nullopt;
}

bool ReadPoint(std::string_view& rest, FormEvent& e) {
  // Both numbers are read first. If either is missing, the point fails and `e` keeps its old x and
  // y.
  const auto x = Number(rest), y = Number(rest);
  if (!x || !y) return false;
  e.x = *x;
  e.y = *y;
  return true;
}

// Fills `e` from the fields after the verb; false when they do not fit.
bool ReadFields(std::string_view rest, const form::FormLayout& layout,
                FormEvent& e) {
  switch (e.kind) {
    case Kind::kLoad: {
      const std::string_view list = Word(rest);
      // "-" stands for no list. "en-US,en" gives two entries. A trailing comma ends the loop with
      // no empty entry, but ",," inside the list gives an empty one.
      for (std::size_t at = 0; list != "-" && at < list.size();) {
        const std::size_t end = std::min(list.find(',', at), list.size());
        e.languages.emplace_back(list.substr(at, end - at));
        at = end + 1;
      }
      e.text = Rest(rest);
      return true;
    }
    case Kind::kClick:
    case Kind::kLeave:
    case Kind::kType: {
      // An unknown control name fails the whole line, so it reads as kNone.
      const auto id = Control(Word(rest), layout);
      if (!id) return false;
      e.control = *id;
      if (e.kind == Kind::kType) e.text = Rest(rest);
      return true;
    }
    case Kind::kSpeed:
    case Kind::kHold:
    case Kind::kSound:
    case Kind::kScreen: {
      const auto v = Number(rest);
      if (!v) return false;
      // The value is bounded before the cast because converting a double outside int's range is
      // undefined.
      e.value = static_cast<int>(std::fmax(-1e9, std::fmin(1e9, *v)));
      return true;
    }
    case Kind::kResize: {
      // The model bounds what is missing or absurd.
      const auto w = Number(rest), h = Number(rest), ratio = Number(rest);
      e.x = w.value_or(0);
      e.y = h.value_or(0);
      e.ratio = ratio.value_or(1);
      return true;
    }
    case Kind::kPress:
      if (!ReadPoint(rest, e)) return false;
      // Anything but the word "touch", or nothing at all, counts as a mouse press.
      e.touch = Word(rest) == "touch";
      return true;
    case Kind::kDrag:
    case Kind::kMenu:
      return ReadPoint(rest, e);
    case Kind::kKey: {
      // Only the exact word "1" counts as held.
      e.key.shift = Word(rest) == "1";
      e.key.otherModifier = Word(rest) == "1";
      const std::string_view focus = Word(rest);
      // A named focus must be a known control, otherwise the line fails.
      if (focus != "-") {
        e.key.focus = Control(focus, layout);
        if (!e.key.focus) return false;
      }
      // The key is the rest of the line, so the space key's name survives. "key 0 0 - " followed
      // by " " leaves two spaces, Rest drops one, and " " is passed on, which reads as kOther.
      e.key.key = KeyNamed(Rest(rest));
      return true;
    }
    case Kind::kSite:
      e.text = Rest(rest);
      return true;
    case Kind::kChoose: {
      const auto choice = Choice(Word(rest));
      if (!choice) return false;
      e.choice = *choice;
      return true;
    }
    // kTick, kRelease, kCancel and kNone take no fields, and any extra words are ignored.
    default:
      return true;
  }
}

}  // namespace

// Matching is exact and case-sensitive, which is why both cases of each letter are listed. Any
// other name is kOther.
Key KeyNamed(std::string_view name) {
  struct Named {
    std::string_view name;
    Key key;
  };
  static constexpr Named kKeys[] = {
      {"p", Key::kP},
      {"P", Key::kP},
      {"z", Key::kZ},
      {"Z", Key::kZ},
      {"F11", Key::kF11},
      {"s", Key::kS},
      {"S", Key::kS},
      {"Escape", Key::kEscape},
      {"ArrowLeft", Key::kLeft},
      {"ArrowRight", Key::kRight},
      {"ArrowUp", Key::kUp},
      {"ArrowDown", Key::kDown},
      {"PageUp", Key::kPageUp},
      {"PageDown", Key::kPageDown},
  };
  for (const Named& k : kKeys) {
    if (k.name == name) return k.key;
  }
  return Key::kOther;
}

FormEvent ParseEvent(std::string_view line, const form::FormLayout& layout) {
  struct Verb {
    std::string_view word;
    Kind kind;
  };
  static constexpr Verb kVerbs[] = {
      {"load", Kind::kLoad},     {"tick", Kind::kTick},
      {"click", Kind::kClick},   {"type", Kind::kType},
      {"leave", Kind::kLeave},   {"speed", Kind::kSpeed},
      {"resize", Kind::kResize}, {"press", Kind::kPress},
      {"drag", Kind::kDrag},     {"release", Kind::kRelease},
      {"cancel", Kind::kCancel}, {"hold", Kind::kHold},
      {"menu", Kind::kMenu},     {"key", Kind::kKey},
      {"choose", Kind::kChoose}, {"sound", Kind::kSound},
      {"screen", Kind::kScreen}, {"site", Kind::kSite},
  };
  // An unknown verb leaves kind kNone, whose fields always read true.
  const std::string_view verb = Word(line);
  FormEvent e;
  for (const Verb& v : kVerbs) {
    // There is no break, but the verbs are distinct, so at most one matches.
    if (v.word == verb) e.kind = v.kind;
  }
  // A failed field discards the partly filled event and returns a default one, which is kNone.
  if (!ReadFields(line, layout, e)) return {};
  return e;
}

}  // namespace wave::window
