#include "platform/text/lookalikes.h"

#include "platform/text/cp932.h"
#include "platform/text/utf8.h"

namespace tarvex::text {

char32_t Cp932Twin(char32_t c) {
  switch (c) {
    case U'\u301C': return U'\uFF5E';  // wave dash → full-width tilde
    case U'\u2016': return U'\u2225';  // double vertical line → parallel to
    case U'\u2212': return U'\uFF0D';  // minus sign → full-width hyphen-minus
    case U'\u00A2': return U'\uFFE0';  // cent sign
    case U'\u00A3': return U'\uFFE1';  // pound sign
    case U'\u00AC': return U'\uFFE2';  // not sign
    case U'\u2014': return U'\u2015';  // em dash → horizontal bar
    case U'\u00A5': return U'\\';      // yen sign: what code page 932 writes as 0x5C
    case U'\u00A0': return U' ';       // no-break space
    default: return c;
  }
}

std::string MapLookalikes(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const auto byte = static_cast<unsigned char>(utf8[pos]);
    if (byte < 0x80) {
      out.push_back(utf8[pos++]);
      continue;
    }
    const char32_t c = NextChar(utf8, pos);
    const char32_t twin = Cp932Twin(c);
    if (twin == c) {
      out.append(utf8.substr(start, pos - start));  // also keeps a malformed byte as it was
    } else {
      AppendUtf8(out, twin);
    }
  }
  return out;
}

std::optional<std::string> EnteredText(std::string_view utf8) {
  std::string mapped = MapLookalikes(utf8);
  if (!CanEncodeCp932(mapped)) return std::nullopt;
  return mapped;
}

}  // namespace tarvex::text
