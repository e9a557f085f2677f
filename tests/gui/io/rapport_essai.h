#pragma once
// The main frame on a document of one or several pages, with the report commands wired, the
// printer writing a PDF file and the user's boxes recorded.
#include "../../core/support/utilisateur_factice.h"
#include "../graphwin/graphe_cadre_essai.h"
#include "../shell/cadre_test.h"
#include "lecture_exports.h"
#include "../quand_modal.h"

#include "analysis/graphpar.h"
#include "graph/equivalence.h"
#include "graphwin/curseurmodele.h"
#include "io/latexdlg.h"
#include "io/printdlg.h"
#include "platform/impression.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTextEdit>

#include <tuple>

// Each test opens its document (Ouvre, OuvrePages). The document is seen through the program's
// own view, so that a save writes what the windows hold (the parameter graph's models).
class RapportCadre : public GrapheCadre {
protected:
    VueProgrammeEssai vue;
    void SetUp() override
    {
        CadreOuvert::SetUp();
        utilisateur = std::make_unique<TutilisateurFactice>();
        CableRapports(*cadre);
        pdf = dossier.filePath(QStringLiteral("rapport.pdf"));
        DirigeImpressionVersPdf(pdf);
    }
    void TearDown() override
    {
        DirigeImpressionVersPdf({});
        utilisateur.reset();
        ligneRappelCourante = lrEquivalence;
        EnregistreFabriqueFenetre(TfenetreCadre::grapheParam, {});
        GrapheCadre::TearDown();
    }

    // Opens a document of n pages, x = 3·t + 1 + page over 10 rows, page k commented "run k";
    // with constantes, the page constants T = 10·k (K) and k = 2·k + 1 ± 0.1 as well.
    void OuvrePages(int n, bool constantes = false)
    {
        OuvreDocument(QStringLiteral("series.tw3"), [n, constantes] {
            for (const char* q : {"t", "x"}) {
                auto g = std::make_unique<Tgrandeur>();
                g->init(QString::fromLatin1(q), QStringLiteral("s"), QString(), Variable);
                AjouteGrandeur(g);
            }
            TcodeGrandeur indexT = grandeurInconnue;
            TcodeGrandeur indexK = grandeurInconnue;
            if (constantes)
                for (auto [nom, unite, index] : {std::tuple{"T", "K", &indexT}, {"k", "", &indexK}}) {
                    auto g = std::make_unique<Tgrandeur>();
                    g->init(QString::fromLatin1(nom), QString::fromLatin1(unite), QString(), Constante);
                    *index = AjouteGrandeur(g);
                }
            MajListesGrandeurs();
            for (int p = 1; p <= n; ++p) {
                tabPages[p] = std::make_unique<Tpage>();
                tabPages[p]->Numero = static_cast<TCodePage>(p);
                tabPages[p]->EcritNmes(10);
                tabPages[p]->CommentaireP = QStringLiteral("run %1").arg(p);
                for (int i = 0; i < 10; ++i) {
                    tabPages[p]->ValeurVar[0][i] = i;
                    tabPages[p]->ValeurVar[1][i] = 3 * i + 1 + p;
                }
                if (constantes) {
                    tabPages[p]->ValeurConst[static_cast<std::size_t>(indexT)] = 10 * p;
                    tabPages[p]->ValeurConst[static_cast<std::size_t>(indexK)] =
                        2 * p + 1 + (p % 2 == 0 ? 0.1 : -0.1);
                }
            }
            NbrePages = n;
            pageCourante = 1;
            return true;
        });
    }
    // Opens a document of that name as File > Open would, `lecteur` making its quantities and
    // pages, and waits for the graph to be drawn.
    void OuvreDocument(const QString& nomFichier, std::function<bool()> lecteur)
    {
        const QString nom = dossier.filePath(nomFichier);
        QFile fichier(nom);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.close();
        EnregistreLecteur(TformatFichier::tw3, TusageLecteur::ouverture,
                          [lecteur](const QString&, bool) { return lecteur(); });
        ASSERT_TRUE(cadre->LitFichier(nom, false, false));
        ASSERT_NE(FgrapheVariab, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->Graphes[1]->grapheOK; }, 5000));
    }

    QString TextePdf() const
    {
        return Outil(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
    // The non-blank lines of the printed text.
    QStringList LignesPdf() const
    {
        QStringList lignes;
        for (const QString& l : TextePdf().split(u'\n'))
            if (!l.trimmed().isEmpty())
                lignes << l.trimmed();
        return lignes;
    }

    // A crosshair marker commented "mark A" at t = 4.25, x = 13.75 on page 1, and the marker
    // table opened from the graph's menu.
    void MarqueurEtTable()
    {
        ligneRappelCourante = lrReticule;
        auto repere =
            std::make_unique<Tequivalence>(0, 0, 0, 0, 4.25, 13.75, 1, FgrapheVariab->Graphes[1].get());
        repere->ligneRappel = lrReticule;
        repere->commentaire = QStringLiteral("mark A");
        FgrapheVariab->Graphes[1]->Equivalences[1].Add(std::move(repere));
        Item("TableauXYItem")->trigger();
        ASSERT_NE(CurseurModeleDlg, nullptr);
    }
    // The parameter graph opened with the frame's button, k = a·T + b fitted in its model panel.
    void GrapheParametresAjuste()
    {
        EnregistreFenetreGrapheParam();
        cadre->UpdateMenuItems();
        Commande("GrapheConstBtn")->trigger();
        ASSERT_NE(fgrapheParam, nullptr);
        fgrapheParam->AffichePanelModele(true);
        Dans<QTextEdit>(fgrapheParam, "MemoModele")->setPlainText(QStringLiteral("k=a*T+b"));
        Dans<QAbstractButton>(fgrapheParam, "AjusteBtn")->click();
        ASSERT_TRUE(fgrapheParam->ModeleCalcule);
    }
    // The document opened by the program started again: its windows come back behind the graph,
    // never painted.
    void RouvreDansUnNouveauProgramme(const QString& nom)
    {
        cadre.reset();
        RazDocument();
        Cree();
        CableGrandeurs(*cadre);
        CableRapports(*cadre);
        cadre->resize(1200, 800);
        cadre->show();
        LecteursParDefaut();
        ASSERT_TRUE(cadre->LitFichier(nom, false, false));
        ASSERT_NE(FgrapheVariab, nullptr);
        Active(FgrapheVariab);
    }
    // File/Export Latex, the dialog set up by `regle`, saved as `tex`: the text of the file.
    QString ExporteLatexVers(const QString& tex, const std::function<void(TLatexDlg*)>& regle)
    {
        bool vu = false;
        QuandModal<TLatexDlg>([&](TLatexDlg* d) {
            vu = true;
            regle(d);
            QuandModal<QFileDialog>([&](QFileDialog* f) {
                NommeFichier(f, tex);
                QMetaObject::invokeMethod(f, "accept");
            });
            Dans<QPushButton>(d, "SaveBtn")->click();
        });
        Commande("ExporterLatexItem")->trigger();
        EXPECT_TRUE(vu);
        QFile f(tex);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }
    // The pieces stand in the text in that order.
    static void DansLOrdre(const QString& texte, const QStringList& morceaux)
    {
        qsizetype position = 0;
        for (const QString& morceau : morceaux) {
            const qsizetype suivante = texte.indexOf(morceau, position);
            EXPECT_GE(suivante, position) << morceau.toStdString() << "\n" << texte.toStdString();
            position = std::max(position, suivante);
        }
    }

    std::unique_ptr<TutilisateurFactice> utilisateur;
    QString pdf;
};
