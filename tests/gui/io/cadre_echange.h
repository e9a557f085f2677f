#pragma once
// The main frame with the exchange form wired as the program wires it, its sockets and locks in
// the test's own private folder (tests running side by side never meet), and a small document.
#include "../shell/cadre_test.h"

#include "io/formdde.h"
#include "model/compile_pages.h"

#include <QClipboard>

class CadreEchange : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        ancienExecution_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", dossier.path().toUtf8());
        programmeAcquisition.clear();
        Cree();
        CableEchange(*cadre);
    }
    void TearDown() override
    {
        QApplication::clipboard()->clear();
        modifDonnees = false;
        programmeAcquisition.clear();
        Cadre::TearDown();
        qputenv("XDG_RUNTIME_DIR", ancienExecution_);
    }

    // t (s) and x (m) on one page of `lignes` rows: t = r, x = 1.5 r.
    static void Document(int lignes)
    {
        for (const auto& [nom, unite] : {std::pair{"t", "s"}, std::pair{"x", "m"}})
            tabGrandeurs[AjouteGrandeurExp(QString::fromLatin1(nom), Variable)]->AffecteNomUnite(
                QString::fromLatin1(unite));
        ASSERT_TRUE(NouvellePage());
        Tpage& page = *tabPages[1];
        page.EcritNmes(lignes);
        for (int r = 0; r < lignes; ++r) {
            page.ValeurVar[0][static_cast<std::size_t>(r)] = r;
            page.ValeurVar[1][static_cast<std::size_t>(r)] = 1.5 * r;
        }
    }

private:
    QByteArray ancienExecution_;
};
