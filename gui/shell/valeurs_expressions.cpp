// The expressions memo of the quantities window: its compilation, the faulty text shown in it,
// the values shown beside it, its keys and the reminder of its pending changes.
#include "shell/valeurs.h"

#include "ui_valeurs.h"

#include "model/compile_document.h"
#include "model/compile_parseur.h"
#include "platform/controles.h"
#include "reglages/tavmain_etat.h"
#include "shell/tavmain.h"
#include "shell/valeurs_grille.h"
#include "shell/valeurs_memo.h"
#include "util/tavutil_messages.h"
#include "util/travail_long.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

namespace {

bool ExistePageCourante()
{
    return pageCourante >= 1 && pageCourante <= NbrePages && tabPages[pageCourante];
}

// The whole text without style, in black, at the memo font size.
void StyleSimple(QTextEdit* memo)
{
    QTextCursor tout(memo->document());
    tout.select(QTextCursor::Document);
    tout.setCharFormat(QTextCharFormat());
    AppliqueTailleMemo(memo);
}

} // namespace

QStringList TFValeurs::LignesMemo() const
{
    // The text as typed: the plain text of the editor would turn no-break spaces into blanks. Its
    // paragraph and line separators end lines, as in the plain text.
    QString texte = ui->Memo->document()->toRawText();
    for (QChar& c : texte)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\uFDD0' || c == u'\uFDD1')
            c = u'\n';
    // An empty memo has no line: what a reader adds to it starts at the top.
    return texte.isEmpty() ? QStringList() : texte.split(u'\n');
}

QStringList TFValeurs::LignesMemoEcrites() const
{
    QStringList lignes = LignesMemo();
    if (Recompiler && MajTimer->isActive() && !CompilationEnCours && ExistePageCourante())
        RangeMemo(lignes);
    return lignes;
}

void TFValeurs::FixeLignesMemo(const QStringList& lignes)
{
    const bool muet = memoMuet_;
    memoMuet_ = true;
    ui->Memo->setPlainText(lignes.join(u'\n'));
    memoMuet_ = muet;
}

void TFValeurs::MemoChange()
{
    if (memoMuet_ || !ExistePageCourante() || lectureEnCours || ajoutEnCours)
        return;
    if (ui->Memo->alignment() != Qt::AlignLeft) {
        const bool muet = memoMuet_;
        memoMuet_ = true;
        ui->Memo->setAlignment(Qt::AlignLeft);
        memoMuet_ = muet;
    }
    DemarreRappel();
    Recompiler = true;
}

namespace {

// Some quantity of the document is in a unit whose factor to SI is no power of ten.
bool UnitePasEnPuissanceDeDix()
{
    for (int i = 0; i < NbreGrandeurs; ++i)
        if (tabGrandeurs[i] && tabGrandeurs[i]->PbUnite())
            return true;
    return false;
}

} // namespace

void TFValeurs::CompileMemo()
{
    // The columns of a long recording take a while: the windows go on answering meanwhile.
    const TtravailLong travail;
    QTextEdit* memo = ui->Memo;
    memoMuet_ = true;
    StyleSimple(memo);
    memo->moveCursor(QTextCursor::Start);
    memoMuet_ = false;

    erreurCompilation = false;
    const int nbreAvant = NbreGrandeurs;
    const bool memoActif = EstActive() && memo->hasFocus();
    CompilationEnCours = true;
    if (MajSimulation) {
        // The change of the control variable is still to be applied.
        DemarreRappel();
    } else {
        ArreteRappel();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);

    // A quantity already in a unit whose factor is no power of ten ("km/h") ends the calculation
    // with the unit coefficients before the values are computed, not after.
    if (uniteSIActive && UnitePasEnPuissanceDeDix()) {
        uniteSIActive = false;
        AffUniteSI();
    }
    const QStringList lues = LignesMemo();
    QStringList lignes = lues;
    TresultatCompileMemo resultat = CompileLignesMemo(lignes);
    // So does a unit that the lines themselves bring ("c=5_km/h"): the values just computed took
    // 1 km/h for 1000 m/s, and are computed again without the coefficients.
    if (resultat.ok && uniteSIActive && UnitePasEnPuissanceDeDix()) {
        uniteSIActive = false;
        AffUniteSI();
        lignes = lues;
        resultat = CompileLignesMemo(lignes);
    }
    if (lignes != lues) {
        QStringList rangees = lues;
        RangeMemo(rangees);
        if (memoCommeLu_ && lignes == rangees) {
            // The memo of a document just read stays as the document has it: the compilation's
            // tidying of blank lines is for the user's edits, and a save would lose those lines.
            // The error lies further by the empty lines left at the top.
            int tete = 0;
            while (tete < lues.size() && lues.at(tete).isEmpty())
                ++tete;
            resultat.debut += tete;
        } else {
            FixeLignesMemo(lignes);
        }
    }

    AffAngle();
    RemplitListeGrandeurs();
    QApplication::restoreOverrideCursor();
    MajGridVariab = true;
    setEnabled(true);
    Recompiler = false;
    CompilationEnCours = false;

    const auto fin = [this] {
        Recompiler = false;
        ui->RandomBtnBis->setVisible(AvecBruit);
        RandomItemBis->setVisible(AvecBruit);
    };

    if (!resultat.ok) {
        // Lines that do not compile are saved all the same: changed, they are a change Exit asks
        // about; those of a document just read are the document as stored.
        // They are then the lines last compiled: an edit that only undoes the error's marking is
        // no typing left to apply.
        const QStringList fautives = LignesMemo();
        if (!MemoCommeCompile(fautives) && !memoCommeLu_)
            modifDonnees = true;
        memoCompile_ = fautives;
        const int longueurTexte = memo->document()->characterCount() - 1;
        const int debut = std::clamp(resultat.debut, 0, longueurTexte);
        // The values beside the lines are those of the lines compiled before the faulty one, from
        // the error box on: the ones shown before stood beside other lines, or belonged to
        // quantities gone now.
        ui->ConstGlbEdit->clear();
        ui->ConstGlbEdit->hide();
        for (int i = 0, n = memo->document()->findBlock(debut).blockNumber(); i < n; ++i)
            AfficheValeurLigne(i);
        // Told once: lines typed or brought in after a faulty one the user already knows about,
        // applied as he leaves, fail on it again without a box nor taking the keys back.
        const QString aDire = resultat.message + u'\n' + memo->document()->findBlock(debut).text();
        const bool dejaDite = applicationTacite_ && aDire == erreurDite_;
        erreurDite_ = aDire;
        if (!dejaDite) {
            setFocus();
            AfficheErreur(resultat.message, resultat.aide);
        }
        erreurCompilation = true;
        memo->show();
        if (!dejaDite)
            memo->setFocus();
        memoMuet_ = true;
        QTextCursor curseur(memo->document());
        curseur.setPosition(debut);
        curseur.setPosition(std::clamp(debut + resultat.longueur, debut, longueurTexte),
                            QTextCursor::KeepAnchor);
        QTextCharFormat erreur;
        erreur.setForeground(Qt::red);
        erreur.setFontWeight(QFont::Bold);
        erreur.setFontUnderline(true);
        curseur.mergeCharFormat(erreur);
        memo->setTextCursor(curseur);
        memoMuet_ = false;
        ErreurCompile = true;
        fin();
        return;
    }

    ErreurCompile = false;
    erreurDite_.clear();
    // Before the autosave that follows: the copy it stores holds the document as it now stands,
    // and the next occasion finds nothing new to write. Any change of the lines compiled is one a
    // save keeps (a formula, a comment, a name), whether or not it adds quantities. The memo of a
    // document just read makes the quantities its file defines: the document is still the one
    // stored there.
    const QStringList compilees = LignesMemo();
    if ((NbreGrandeurs != nbreAvant || !MemoCommeCompile(compilees)) && !memoCommeLu_)
        modifDonnees = true;
    memoCompile_ = compilees;
    // Stored at the user's next pause: the values computed come first, and the copy of a long
    // recording's columns and its writing no longer follow every compilation.
    if (FTavinexoMain && NbreGrandeurs > FTavinexoMain->NbreGrandeursSauvees)
        FTavinexoMain->SauveEtatCourantAuRepos();
    // The values beside the lines.
    memo->setUpdatesEnabled(false);
    ui->ConstGlbEdit->setUpdatesEnabled(false);
    ui->ConstGlbEdit->clear();
    ui->ConstGlbEdit->hide();
    memoMuet_ = true;
    StyleSimple(memo);
    for (int i = 0, n = static_cast<int>(LignesMemo().size()); i < n; ++i)
        AfficheValeurLigne(i);
    memo->setUpdatesEnabled(true);
    ui->ConstGlbEdit->setUpdatesEnabled(true);
    if (memoActif) {
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        memo->ensureCursorVisible();
    }
    QTextCursor curseur = memo->textCursor();
    curseur.clearSelection();
    memo->setTextCursor(curseur);
    memo->setTextColor(Qt::black);
    memoMuet_ = false;
    // The reminder goes on while a change of the control variable waits for its regeneration.
    if (!MajSimulation)
        ArreteRappel();

    if (VerifParametresExp())
        return;
    if (VerifGrandeursPredefinies())
        return;
    TraceGrid();
    // The keys go back to the expressions where the user is; a calculation asked for from
    // another window (a graph's speed vectors, say) leaves the user there.
    if (ui->Feuillets->currentIndex() == ongletExp && EstActive())
        memo->setFocus();
    EnvoieMessageMaj(MajGrandeur);
    // The ten-minute autosave: a crash loses at most the work since the last one.
    if (FTavinexoMain)
        FTavinexoMain->VerifSauvegarde();
    AffSimulation();
    fin();
}

bool TFValeurs::CompileLigne(int i, int& posErreur, int& longErreur)
{
    QStringList lignes = LignesMemo();
    int aide = 0;
    const bool ok = ::CompileLigne(lignes, i, posErreur, longErreur, aide);
    if (lignes != LignesMemo())
        FixeLignesMemo(lignes);
    return ok;
}

void TFValeurs::AfficheValeurLigne(int i)
{
    const QStringList lignes = LignesMemo();
    if (i < 0 || i >= lignes.size() || GenreLigneMemo(lignes.at(i)) == TgenreLigneMemo::commentaire)
        return;
    QTextEdit* valeurs = ui->ConstGlbEdit;
    QTextDocument* document = valeurs->document();
    QTextCursor fin(document);
    fin.movePosition(QTextCursor::End);
    while (document->blockCount() < i + 1)
        fin.insertBlock();
    QString texte;
    if (!TexteValeurLigne(lignes.at(i), texte))
        return;
    QTextCursor ligne(document->findBlockByNumber(i));
    ligne.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    ligne.insertText(texte);
    valeurs->show();
}

bool TFValeurs::VerifParametresExp()
{
    TcodeGrandeur manquant = grandeurInconnue;
    const QString message = ParametreExpManquant(&manquant);
    if (message.isEmpty())
        return false;
    erreurCompilation = true;
    AfficheErreur(message, 0);
    MontreFeuillet(ongletParam);
    TraceGridParam();
    // The value the message asks for is typed next: its cell on the current page is current.
    QTableView* grille = ui->GridParam;
    for (int c = 0; c < modeleParam->columnCount() && pageCourante <= modeleParam->rowCount(); ++c)
        if (modeleParam->IndexConstante(c) == manquant && !modeleParam->ColonneIncertitude(c)) {
            grille->setCurrentIndex(modeleParam->index(pageCourante - 1, c));
            break;
        }
    grille->setFocus();
    return true;
}

bool TFValeurs::VerifGrandeursPredefinies()
{
    if (!GrandeurPredefinieIndefinie())
        return false;
    AfficheErreur(texteGrandeurPredefinie, 0);
    erreurCompilation = true;
    return true;
}

bool TFValeurs::MemoKeyPress(QKeyEvent* touche)
{
    QTextEdit* memo = ui->Memo;
    const bool pave = touche->modifiers().testFlag(Qt::KeypadModifier);
    oldSelStart = static_cast<std::uint16_t>(std::min(memo->textCursor().position(), 65535));
    isCaracDecimal = pave && (touche->text() == QLatin1String(",") || touche->text() == QLatin1String("."));
    const int cle = touche->key();
    if (cle == Qt::Key_F2 && touche->modifiers() == Qt::NoModifier) {
        CompileItem->trigger();
        return true;
    }
    if (cle == Qt::Key_Enter || cle == Qt::Key_Return) {
        const bool entreePave = FTavinexoMain ? FTavinexoMain->KeypadReturn : (cle == Qt::Key_Enter || pave);
        if (entreePave) {
            MajBtnClick(nullptr);
            return true;
        }
        // A calculator line shows its value once it is finished.
        const int ligne = memo->textCursor().blockNumber();
        const QString texte = LignesMemo().value(ligne);
        if (GenreLigneMemo(texte) != TgenreLigneMemo::commentaire && !texte.contains(u'='))
            AfficheValeurLigne(ligne);
        return false;
    }
    if (isCaracDecimal && touche->text() == QLatin1String(",")) {
        memo->insertPlainText(QStringLiteral("."));
        return true;
    }
    return false;
}
