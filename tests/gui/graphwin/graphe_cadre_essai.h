#pragma once
// The variables graph window in the running frame, on the document of cadre_ouvert_test.h,
// driven through its tool bar and its menus.
#include "../shell/cadre_ouvert_test.h"

#include "dessin_essai.h"

#include "util/tavutil_nombres.h"

#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

// The user's options set to a decimal comma for one test; the former locale comes back at its end.
struct LocaleVirgule {
    LocaleVirgule() { setLocaleUtilisateur(QLocale(QLocale::French, QLocale::France)); }
    ~LocaleVirgule() { setLocaleUtilisateur(avant); }
    LocaleVirgule(const LocaleVirgule&) = delete;
    LocaleVirgule& operator=(const LocaleVirgule&) = delete;
    const QLocale avant = localeUtilisateur();
};

class GrapheCadre : public CadreOuvert {
protected:
    void SetUp() override
    {
        CadreOuvert::SetUp();
        Ouvre();
        Active(FgrapheVariab);
    }
    QAction* Item(const char* nom) const { return Dans<QAction>(FgrapheVariab, nom); }
    // A line annotation of graph 1 on page 1, from (x1, y1) to (x2, y2) of world `monde`.
    Tdessin* LigneGraphe(double x1, double y1, double x2, double y2, TindiceMonde monde = mondeY) const
    {
        return AjouteLigneDessin(G(1), x1, y1, x2, y2, monde);
    }
    QWidget* Boite(int i) const { return FgrapheVariab->PaintBox(i); }
    TgrapheTav& G(int i) const { return *FgrapheVariab->Graphes[static_cast<std::size_t>(i)]; }
    // The tool bar button of that action.
    QToolButton* Bouton(const char* nom) const
    {
        auto* barre = Dans<QToolBar>(FgrapheVariab, "ToolBarGraphe");
        return qobject_cast<QToolButton*>(barre->widgetForAction(Item(nom)));
    }
    // Clicks the button, then the item of the menu it opens.
    void Choisit(const char* bouton, const char* item)
    {
        QAction* choix = Item(item);
        bool clique = false;
        auto* attente = new QTimer(AttentesDuTest());
        QObject::connect(attente, &QTimer::timeout, [attente, choix, &clique] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr || !menu->isVisible())
                return;
            attente->stop();
            attente->deleteLater();
            if (menu->actions().contains(choix) && choix->isVisible() && choix->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(choix).center());
                clique = true;
            }
            menu->close();
        });
        attente->start(5);
        ASSERT_NE(Bouton(bouton), nullptr) << bouton;
        QTest::mouseClick(Bouton(bouton), Qt::LeftButton);
        ASSERT_TRUE(clique) << item << " is not offered by " << bouton;
    }
    // The model fitted with the modelling panel open.
    void Ajuste(const QString& modele)
    {
        FgrapheVariab->AffichePanelModele(true);
        Dans<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(modele);
        Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
        ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    }
    // The residual curves of graph 3 once it has been painted.
    int CourbesResidus() const
    {
        int n = 0;
        for (int i = 0; i < G(3).courbes.Count(); ++i)
            n += G(3).courbes[i]->trace.contient(trResidus);
        return n;
    }
};
