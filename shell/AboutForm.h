#pragma once
// The About box: the program's name and version, and the credits of the libraries and
// algorithms the program is built on.

#include <string>

#include "base/Forms.h"

constexpr const char* kAboutCaption = "About Corvanta Word Zozavadiz";

// "name (version 4.4.0.0)" and the credits, lines separated by "\r".
std::string AboutText();

class TAboutForm : public TFormEx {
 public:
  explicit TAboutForm(QWidget* owner);
};

// Shows the box modally over the main window.
void ShowAboutBox();
