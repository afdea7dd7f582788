#pragma once
// "Factory Settings": launch a test copy with factory settings, or switch to them.

class QWidget;

// kFactorySettingsSwitch when the user confirmed the switch, else 0.
int RunFactSettingsForm(QWidget* owner = nullptr);
