#pragma once
// The excerpt of a sound written into the document: a new document when there is none, else a
// new page of the current one. The time goes into the quantity "t", the samples into "s" (one
// channel) or "sG" and "sD" (two), each found by its name.
#include <cstdint>
#include <functional>

class TvecteurSon;

enum class TresultatTransfert : std::uint8_t {
    refuse,          // nothing changed; the user was told why
    nouveauDocument, // the document was made from the excerpt
    nouvellePage     // a page was added to the document
};

// Samples debut..fin of `son`, every pasTav-th, at the rate FreqEch. A new document ends its
// open through the main frame (its end of open, then its autosave); `avantFinOuverture` runs just
// before, once the quantities and the page exist (the graph's curves are set there). A new page
// is announced on the bus (MajAjoutPage). Either way the document is then marked modified.
TresultatTransfert TransfereSon(const TvecteurSon& son, int debut, int fin, int pasTav, std::uint32_t FreqEch,
                                const std::function<void()>& avantFinOuverture);
