#pragma once
// The help and web commands (100000 to 102999): pages of the online help, the program's web
// pages and the About box. Web addresses are settings of section "General", empty until the
// installer or the user sets them; every page opens through OpenHyperlink, so an address that
// is not a web or mail address is asked about and a program is never started.

#include <cstdint>
#include <functional>
#include <string_view>

constexpr int32_t kCmdHelpContents = 100000;
constexpr int32_t kCmdTechnicalSupport = 100090;
constexpr int32_t kCmdHomeSite = 101120;
constexpr int32_t kCmdLatestNews = 101121;
constexpr int32_t kCmdFacebookPage = 101122;
constexpr int32_t kCmdTwitterPage = 101123;
constexpr int32_t kCmdYouTubeChannel = 101124;
constexpr int32_t kCmdProductivityTips = 101125;
constexpr int32_t kCmdCheckForUpdates = 101210;
constexpr int32_t kCmdAboutBox = 101220;
// Sound event of the About box.
constexpr int kAboutBoxEvent = 9000;

// The vendor's site; its news, support and tips pages are fixed paths below it.
constexpr std::string_view kSettingWebSite = "WebSiteURL";
constexpr std::string_view kSettingHomePage = "HomePageURL";
constexpr std::string_view kSettingFacebookPage = "FacebookURL";
constexpr std::string_view kSettingTwitterPage = "TwitterURL";
constexpr std::string_view kSettingYouTubeChannel = "YouTubeURL";

constexpr std::string_view kMsgNoWebAddress = "No web address is set for this page.";

// Shows the About box; the shell installs it (null: nothing is shown).
void SetAboutBoxHandler(std::function<void()> handler);

// Runs the update check; the shell installs it (null: nothing runs).
void SetUpdateCheckHandler(std::function<void()> handler);

// Whether a download library was bound at start, which the update check needs; the shell
// installs it (null: none is bound).
void SetDownloadsAvailableQuery(std::function<bool()> query);

// Installs the executor of the help range.
void InstallHelpCommands();
