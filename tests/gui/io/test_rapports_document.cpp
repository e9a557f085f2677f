// A report made of a choice of pages, printed or exported as LaTeX from a fitted document of three
// pages with a fit in its parameter graph: whichever button closes the page choice and whether
// the report is made or cancelled, the document saves the same bytes, stays unmodified and the
// variables graph shows what it showed.
#include "../graphwin/programme_modele_essai.h"

#include "analysis/graphpar.h"
#include "io/latexdlg.h"
#include "io/printdlg.h"
#include "platform/impression.h"
#include "shell/selpage.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

class RapportsDocument : public ProgrammeModele {
protected:
    void TearDown() override
    {
        DirigeImpressionVersPdf({});
        ProgrammeModele::TearDown();
    }
    // Series() fitted on each page with y = a·t + b, its parameter graph fitted with k = c·T + d,
    // saved: its bytes.
    QByteArray OuvreAjusteEtEnregistre()
    {
        Ouvre(Series());
        AttendDessin();
        TapeModele(QStringLiteral("y=a*t+b"));
        Ajuste();
        AjusteAutresPages();
        Commande("GrapheConstBtn")->trigger();
        EXPECT_NE(fgrapheParam, nullptr);
        if (fgrapheParam == nullptr)
            return {};
        fgrapheParam->AffichePanelModele(true);
        Enfant<QTextEdit>(fgrapheParam, "MemoModele")->setPlainText(QStringLiteral("k=c*T+d"));
        Enfant<QAbstractButton>(fgrapheParam, "AjusteBtn")->click();
        EXPECT_TRUE(fgrapheParam->ModeleCalcule);
        const QString fichier = Chemin("ajuste.tw3");
        EnregistreSous(fichier);
        return Octets(fichier);
    }
    // The lines of two documents that differ, with their numbers.
    static std::string Differences(const QByteArray& attendu, const QByteArray& lu)
    {
        const QStringList avant = QString::fromLatin1(attendu).split(u'\n');
        const QStringList apres = QString::fromLatin1(lu).split(u'\n');
        QStringList differences;
        for (int i = 0; i < std::max(avant.size(), apres.size()); ++i)
            if (avant.value(i) != apres.value(i))
                differences << QStringLiteral("%1: %2 -> %3").arg(i).arg(avant.value(i), apres.value(i));
        return differences.join(u'\n').toStdString();
    }
    // Graph 1 as the screen shows it, once painted.
    QImage Ecran()
    {
        AttendDessin();
        return FgrapheVariab->PaintBox(1)->grab().toImage();
    }
};

// The page choice closed by each of its buttons, page 2 unticked, in the LaTeX export (saved or
// cancelled) and in the print dialog.
TEST_F(RapportsDocument, AChoiceOfPagesForAReportLeavesTheDocumentAndTheScreenAsTheyWere)
{
    const QByteArray octets = OuvreAjusteEtEnregistre();
    ASSERT_FALSE(Sections(octets, QStringLiteral("MODELECALC")).isEmpty());
    ASSERT_TRUE(octets.contains("AJUSTEMENT GLB"));
    VaALaPage(3);
    const QString resultats = Resultats();
    const QImage ecran = Ecran();
    DirigeImpressionVersPdf(Chemin("rapport.pdf"));

    struct Cas {
        const char* commande;
        const char* fermeChoix;
        bool fait; // the report is made, else cancelled
    };
    const Cas cas[] = {
        {"ExporterLatexItem", "OKBtn", false},    {"ExporterLatexItem", "AllOKBtn", false},
        {"ExporterLatexItem", "OneOKBtn", false}, {"ExporterLatexItem", "OKBtn", true},
        {"ExporterLatexItem", "AllOKBtn", true},  {"FilePrintItem", "OKBtn", true},
        {"FilePrintItem", "OneOKBtn", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.commande) + " " + c.fermeChoix + (c.fait ? " made" : " cancelled"));
        bool choisi = false;
        const auto regle = [&](QDialog* d) {
            Enfant<QRadioButton>(d, "ChoixPagesRB")->click();
            Enfant<QCheckBox>(d, "GrapheVariabCB")->setChecked(true);
            Enfant<QCheckBox>(d, "ModeleVariabCB")->setChecked(true);
            Enfant<QCheckBox>(d, "TableauVariabCB")->setChecked(true);
            QuandModal<TSelectPageDlg>([&](TSelectPageDlg* choix) {
                choisi = true;
                Enfant<QListWidget>(choix, "PageListBox")->item(1)->setCheckState(Qt::Unchecked);
                Enfant<QPushButton>(choix, c.fermeChoix)->click();
            });
            Enfant<QPushButton>(d, "PagesBtn")->click();
            ASSERT_TRUE(choisi);
            if (!c.fait) {
                Enfant<QPushButton>(d, "CancelBtn")->click();
                return;
            }
            if (qobject_cast<TLatexDlg*>(d) != nullptr)
                RepondDialogue(Chemin(QStringLiteral("rapport-%1.tex").arg(c.fermeChoix)));
            Enfant<QPushButton>(d, qobject_cast<TLatexDlg*>(d) != nullptr ? "SaveBtn" : "PrintBtn")->click();
        };
        if (QString::fromLatin1(c.commande) == u"FilePrintItem")
            QuandModal<TPrintDlg>(regle);
        else
            QuandModal<TLatexDlg>(regle);
        Commande(c.commande)->trigger();
        ASSERT_TRUE(choisi);
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);

        EXPECT_FALSE(modifDonnees);
        EXPECT_EQ(pageCourante, 3);
        for (int p = 1; p <= 3; ++p)
            EXPECT_TRUE(tabPages[p]->Active) << p;
        EXPECT_FALSE(G1().superposePage);
        EXPECT_EQ(Resultats().toStdString(), resultats.toStdString());
        EXPECT_TRUE(fgrapheParam->ModeleCalcule);
        EXPECT_TRUE(Ecran() == ecran) << "the graph shows something else";
        EnregistreSous(Chemin("copie.tw3"));
        EXPECT_EQ(Differences(octets, Octets(Chemin("copie.tw3"))), "");
        if (QString::fromLatin1(c.fermeChoix) == u"OKBtn" &&
            QString::fromLatin1(c.commande) == u"ExporterLatexItem" && c.fait) {
            // The report holds the pages chosen, each drawn alone with its fit.
            const QString tex = QString::fromUtf8(Octets(Chemin("rapport-OKBtn.tex")));
            for (int p = 1; p <= 3; ++p) {
                EXPECT_EQ(tex.contains(QStringLiteral("rapport-OKBtn-p%1").arg(p)), p != 2) << p;
                EXPECT_EQ(tex.contains(QStringLiteral("title={N°%1 }").arg(p)), p != 2) << p;
            }
            EXPECT_EQ(tex.count(QStringLiteral("\\item $a=")), 2) << tex.toStdString();
        }
    }
}

} // namespace
