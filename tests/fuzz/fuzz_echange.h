#pragma once
// What the targets of the hand-over text readers share: a reader whose add-page question (the
// columns read are not the document's) is answered by the target.
#include "io/texte_echange.h"

namespace fuzz {

class EchangeRepondu : public TechangeTexte {
public:
    int reponse = resultatAjoutPage;
    int ChoisitAjoutPage(const QStringList&, const QStringList&) override { return reponse; }
};

} // namespace fuzz
