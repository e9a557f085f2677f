#include "acquisition/fenetre_image.h"

#include "io/formdde.h"
#include "reglages/options_reglages.h"
#include "shell/tavmain.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

void TransfereImage(const QStringList& texte, bool avecPage)
{
    FormDDE->donnees = texte;
    if (avecPage) {
        FormDDE->AjouteDonnees();
        return;
    }
    if (FTavinexoMain) {
        FTavinexoMain->GrandeursOpen();
        FTavinexoMain->GrapheOpen();
    }
    if (FormDDE->ImporteDonnees() && FTavinexoMain) {
        FTavinexoMain->ModifConfigAcq = sauveConfigAcquisition;
        if (auto* bouton = FTavinexoMain->findChild<QAction*>(QStringLiteral("FocusAcquisitionBtn")))
            bouton->setVisible(true);
    }
}

std::unique_ptr<QMenu> MenuLocalImage(QWidget* barre)
{
    auto menu = std::make_unique<QMenu>();
    for (QToolButton* bouton : barre->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        // The magnifier's button only labels its spin box.
        if (bouton->isHidden() || bouton->text().isEmpty() || bouton->objectName() == QLatin1String("LoupeBtn"))
            continue;
        QAction* commande = menu->addAction(bouton->text());
        commande->setEnabled(bouton->isEnabled());
        commande->setCheckable(bouton->isCheckable());
        commande->setChecked(bouton->isChecked());
        QObject::connect(commande, &QAction::triggered, bouton, [bouton] { bouton->click(); });
    }
    return menu;
}
