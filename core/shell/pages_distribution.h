#pragma once
// Distribution of the data columns of the pages over pages of their own: each experimental
// Variable not kept becomes, page after page, a page in which its values stand in the common
// Variable "XXX", next to copies of the kept Variables.
#include <QStringList>

#include <vector>

// The name of the common Variable.
inline constexpr const char* nomGrandeurDistribuee = "XXX";

// Distributes the experimental Variables `noms` (in list order) whose entry of `gardees` is
// false; with none kept, the first one is kept. Every source page is replaced by its pages, in
// order, then the distributed Variables are deleted (with undo records), MajAjoutPage is sent and
// the document is flagged as changed. With nothing to distribute nothing happens. At the page
// limit it stops: the pages made so far are kept and announced, the source pages not processed
// and every quantity stay. False when nothing was done or when the limit stopped it.
bool DistribuePages(const QStringList& noms, std::vector<bool> gardees);
