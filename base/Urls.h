#pragma once
// Addresses: a URL split into its parts, a relative address resolved against a base, and the
// test whether a typed text looks like a web or e-mail address.

#include <string>
#include <string_view>

struct TURLComponents {
  std::u16string Scheme;  // the drive letter for a local path that begins with a drive
  std::u16string Host;
  std::u16string Path;  // without its leading '/'
  std::u16string Params;
  std::u16string Query;
  std::u16string Fragment;
  bool AbsolutePath = false;  // the path began with '/'
  bool IsFile = false;        // the scheme is "file"
};

TURLComponents SplitUrl(std::u16string_view address);
// The relative address resolved against the base; `components` (when given) gets the parts of
// the result.
std::u16string ResolveRelativeUrl(std::u16string_view base, std::u16string_view relative,
                                  TURLComponents* components = nullptr);

// The text begins with the scheme and ':' (without regard to case).
bool HasUrlScheme(std::u16string_view text, std::u16string_view scheme);
// The text begins with a known scheme and ':' ("ftp", "http", "https", "mailto", "file") or with "www".
bool HasKnownUrlScheme(std::u16string_view text);
// The text holds a '.' followed by two letters or by a digit.
bool HasDomainLikeDot(std::u16string_view text);
// The extension after the last '.' is a known domain suffix and not written in capitals only.
bool HasKnownDomainSuffix(std::u16string_view text);
bool LooksLikeWebAddress(std::u16string_view text);
// "http://" put before a text without a known scheme.
std::u16string EnsureUrlScheme(std::u16string_view text);

// The known domain suffixes, separated by carriage returns ("au\rcom\r...").
const std::u16string& KnownDomainSuffixes();
// Replaces them (the AutoCorrect options edit the list).
void SetKnownDomainSuffixes(std::u16string_view list);
