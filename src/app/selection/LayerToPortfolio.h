// A layer let go over the image portfolio: the user names it and it is stored there as a
// top-level item.
#pragma once

class canvas;
class cruiser;

// The name dialog, shared with the pattern library's Add Image.
constexpr short kLayerItemNameDialog = 126;
// Refusals and questions, entries of the messages list.
constexpr short kAlertPortfolioPlugins = 570;
constexpr short kAlertPortfolioNotImages = 540;
constexpr short kAlertPortfolioNameTooLong = 335;
constexpr short kAlertPortfolioReplace = 131;
// What the dialog says the layer becomes, and its title.
constexpr short kPortfolioPromptEntry = 526;
constexpr short kPortfolioTitleEntry = 527;

enum PortfolioSave : short { kPortfolioKept = 0, kPortfolioStored = 1, kPortfolioFailed = 2 };

// Asks for a name (the current layer's offered), then takes `item` out of its list and stores it
// in the image portfolio. kPortfolioKept when refused or cancelled: nothing changed, `item` stays
// in its list. Otherwise `item` is out of its list: kPortfolioStored when the portfolio holds it,
// kPortfolioFailed when the save failed (the caller puts it back).
short save_cruiser_to_portfolio(canvas* doc, cruiser* item);
