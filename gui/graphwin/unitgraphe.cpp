/*
 * Lets the user impose a display unit on the X and Y quantities of a curve. ExecuteUnitGraphe
 * stores the two pointers in the single kept dialog and runs it; the show event then loads the
 * controls through FormActivate, so the pointers must be set before exec. The quantities are
 * modified in OKBtnClick alone, and a null one is skipped throughout. A validator on each edit
 * drops unsuitable characters as they arrive, without judging the unit already stored.
 */
#include "graphwin/unitgraphe.h"

#include "ui_unitgraphe.h"

#include "model/compile_grandeur.h"
#include "shell/vecteurs_regles.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_texte.h"

#include <QLineEdit>
#include <QShowEvent>
#include <QValidator>

TunitGrapheDlg* unitGrapheDlg = nullptr;

namespace {

constexpr int aideUniteGraphe = 0;

// Keeps only the characters of a unit (and the dot) in what is added to the edit: typed keys,
// pasted or dropped text alike. The text already there (a stored unit with its exponents) stays.
class FiltreUniteGraphe : public QValidator {
public:
    explicit FiltreUniteGraphe(QLineEdit* edition) : QValidator(edition)
    {
        // QLineEdit validates before it emits textChanged, so during validate avant_ still holds
        // the text from before the edit. Text set by the program updates it too, even while the
        // validator is detached, because the connection belongs to this object.
        connect(edition, &QLineEdit::textChanged, this, [this](const QString& texte) { avant_ = texte; });
    }
    State validate(QString& texte, int& position) const override
    {
        // The new text is compared with the old from both ends, and only the middle part, what was
        // added, is filtered. From "ms" to "m%s", debut and fin are both 1 and the middle is "%";
        // if IsCaractereUnite refuses it, the text goes back to "ms" and a caret at 2 moves to 1.
        qsizetype debut = 0;
        while (debut < avant_.size() && debut < texte.size() && avant_.at(debut) == texte.at(debut))
            ++debut;
        qsizetype fin = 0;
        // The suffix stops where the prefix ended, so that a repeated letter is not counted twice:
        // from "aa" to "aaa", debut is 2 and fin stays 0, leaving one added letter.
        while (fin < avant_.size() - debut && fin < texte.size() - debut &&
               avant_.at(avant_.size() - 1 - fin) == texte.at(texte.size() - 1 - fin))
            ++fin;
        QString garde = texte.left(debut);
        const int curseur = position;
        for (qsizetype i = debut; i < texte.size() - fin; ++i) {
            const QChar c = texte.at(i);
            if (c == u'.' || IsCaractereUnite(c))
                garde += c;
            else if (i < curseur)
                --position;
        }
        texte = garde + texte.right(fin);
        // The text has already been corrected in place, so no edit is refused as a whole; the edit
        // takes the filtered text and the adjusted caret.
        return Acceptable;
    }

private:
    // The text as it stood before the edit being checked.
    QString avant_;
};

} // namespace

int ExecuteUnitGraphe(QWidget* proprietaire, Tgrandeur* x, Tgrandeur* y)
{
    if (unitGrapheDlg == nullptr)
        unitGrapheDlg = new TunitGrapheDlg(proprietaire);
    unitGrapheDlg->varX = x;
    unitGrapheDlg->varY = y;
    return unitGrapheDlg->exec();
}

TunitGrapheDlg::TunitGrapheDlg(QWidget* parent) : QDialog(parent), ui(new Ui::TunitGrapheDlg)
{
    ui->setupUi(this);
    ui->EditUniteX->setValidator(new FiltreUniteGraphe(ui->EditUniteX));
    ui->EditUniteY->setValidator(new FiltreUniteGraphe(ui->EditUniteY));
    connect(ui->UniteXCB, &QCheckBox::clicked, this, &TunitGrapheDlg::UniteXCBClick);
    connect(ui->UniteYCB, &QCheckBox::clicked, this, &TunitGrapheDlg::UniteYCBClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [] { AfficheAide(aideUniteGraphe); });
}

TunitGrapheDlg::~TunitGrapheDlg()
{
    if (unitGrapheDlg == this)
        unitGrapheDlg = nullptr;
    delete ui;
}

void TunitGrapheDlg::showEvent(QShowEvent* evenement)
{
    if (!evenement->spontaneous())
        FormActivate();
    QDialog::showEvent(evenement);
}

void TunitGrapheDlg::FormActivate()
{
    // A missing quantity leaves its group at rest and disabled.
    const auto affiche = [](const Tgrandeur* g, QGroupBox* groupe, const QString& titre, QCheckBox* boite,
                            QLineEdit* edition) {
        groupe->setEnabled(g != nullptr);
        groupe->setTitle(g != nullptr ? titre + QStringLiteral(": ") + g->nom : groupe->title());
        boite->setChecked(g != nullptr && g->UniteGrapheImposee);
        // The stored unit is shown whole, its exponents too: only what is typed is filtered.
        const QValidator* filtre = edition->validator();
        edition->setValidator(nullptr);
        edition->setText(g != nullptr ? g->UniteGraphe : QString());
        edition->setValidator(filtre);
    };
    // The dialog is reused, and a null quantity keeps whatever title its group has. Without this
    // reset it would still show the name from an earlier curve.
    ui->xGB->setTitle(QStringLiteral("x-coordinate"));
    ui->yGB->setTitle(QStringLiteral("y-coordinate"));
    affiche(varX, ui->xGB, QStringLiteral("Abscissa"), ui->UniteXCB, ui->EditUniteX);
    affiche(varY, ui->yGB, QStringLiteral("y-coordinate"), ui->UniteYCB, ui->EditUniteY);
    // setChecked does not emit clicked, so the edits are shown or hidden by calling the handlers
    // directly.
    UniteXCBClick();
    UniteYCBClick();
}

void TunitGrapheDlg::UniteXCBClick()
{
    ui->EditUniteX->setVisible(ui->UniteXCB->isChecked());
    ui->Label1->setVisible(ui->UniteXCB->isChecked());
}

void TunitGrapheDlg::UniteYCBClick()
{
    ui->EditUniteY->setVisible(ui->UniteYCB->isChecked());
    ui->Label2->setVisible(ui->UniteYCB->isChecked());
}

void TunitGrapheDlg::OKBtnClick()
{
    // Both fields are written together, so clearing the box also goes through UniteGrapheSaisie,
    // which receives the state of the box along with the text.
    const auto stocke = [](Tgrandeur* g, const QCheckBox* boite, const QLineEdit* edition) {
        if (g == nullptr)
            return;
        g->UniteGrapheImposee = boite->isChecked();
        g->UniteGraphe = UniteGrapheSaisie(boite->isChecked(), edition->text());
    };
    stocke(varX, ui->UniteXCB, ui->EditUniteX);
    stocke(varY, ui->UniteYCB, ui->EditUniteY);
}
