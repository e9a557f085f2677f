#pragma once
// The page commands of the main frame that need no window: moving between pages, new blank and
// simulated pages, the constants shown with the current page, the choice of active pages and the
// notification that follows an undo.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class Tpage;
enum Tundo : std::uint8_t;

// ---- Moves, each by the page-change protocol (MajAvantPage, pageCourante, MajPage). False when
// the command sends nothing.

// The next page, page 1 after the last.
bool PageSuivante();
// The previous page, the last before page 1.
bool PagePrecedente();
// Page 1, from any other page.
bool PageDebut();
// The last page, from any other page.
bool PageFin();

// ---- New pages

// Caption of the first item of the Pages/New submenu for the document's origin; empty when the
// item is hidden.
QString LegendeNouvellePage(std::uint8_t mode);
// A new blank page, also after an empty last page, which keeps its constants. The page before it
// gives its experimental constants. False at the page limit.
bool AjoutePageVierge();
// A new simulated page: page 1's abscissa, row count and simulation range, the previous page's
// experimental constants, recalculated. False at the page limit.
bool AjoutePageSimulee();

// ---- Constants shown with the current page

// Drops from ListeParamAffiches every name that is no page constant; when constants exist and
// the list is then empty, it takes the first three of them.
void VerifieParamAffiches();
// " name=value unit " of a constant on a page.
QString TexteParametre(const QString& nom, const Tpage& page);
// Line of page p in the choice of active pages: "p: ", each displayed constant with its value
// on that page followed by "; ", then the comment.
QString LignePageActive(int p);

// ---- Active pages

// Every page takes its tick; with none ticked the current page stays active alone; when the
// current page is not active the first active page becomes current (no page-change message).
// Gives the number of active pages.
int ValideChoixPages(const std::vector<bool>& coches);

// ---- Undo

// The notification that follows the restoring of a record of that kind; -1 for none (a grouping
// is undone by the frame, which notifies itself).
int NotificationRestaure(Tundo genre);
