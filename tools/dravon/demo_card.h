#pragma once

#include <string>
#include <vector>

namespace dravon::tools {

struct CardFile {
  std::string name;  // file name inside the card folder
  std::string bytes;
};

// The demo card of samples/: a small RS-485 controller card laid out and routed like a real
// one, with its parts list, CAD export, PDF link file and one small data sheet per linked kind
// of part. The card's own files are named `baseName` plus ".lst", ".DCA" and ".PDL".
std::vector<CardFile> makeDemoCard(const std::string& baseName);

// A one-page PDF file that shows `lines` of text, the first as a heading.
std::string makePdf(const std::vector<std::string>& lines);

}  // namespace dravon::tools
