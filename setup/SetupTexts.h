#pragma once
// The installer's own texts and names.

#include <string_view>

constexpr std::string_view kProductName = "Corvanta Word Zozavadiz";
constexpr std::string_view kProductVersion = "4.4.0.0";
constexpr std::string_view kPublisher = "Corvanta";
constexpr std::string_view kSetupCaption = "Corvanta Word Zozavadiz - Setup";
// The product folder below the program and data folders.
constexpr std::string_view kProductFolder = "Corvanta";
// The product folder below the system's program folder of an installation for all users.
constexpr std::string_view kSystemProductFolder = "corvanta";
// The program file and the licence as named in the payload and in the target folder.
constexpr std::string_view kProgramFile = "qel";
constexpr std::string_view kLicenseFile = "License.txt";
// The portable marker and the files the installer leaves for the word processor.
constexpr std::string_view kPortableMarker = "Corvanta.ini";
constexpr std::string_view kInstallLogFile = "Install.log";
constexpr std::string_view kUpdateLogFile = "Update.log";
constexpr std::string_view kInstallStampFile = "install_stamp";
// The shortcut in the programs menu and on the desktop.
constexpr std::string_view kShortcutFile = "Corvanta Word Zozavadiz.desktop";
constexpr std::string_view kShortcutDescription = "Word processor for writing, formatting and printing documents.";
// The install settings (current user) and the uninstall entry.
constexpr std::string_view kInstallKey = "Software\\Corvanta Word Zozavadiz\\Install";
constexpr std::string_view kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvanta Word Zozavadiz";
