#include "shell/demarrage.h"

#include "acquisition/ChronoBitmap.h"
#include "acquisition/CourbesU.h"
#include "acquisition/OptiqueU.h"
#include "acquisition/RollingShutterCalc.h"
#include "acquisition/Videoffmpeg.h"
#include "acquisition/WavMain.h"
#include "acquisition/captureCamera.h"
#include "analysis/graphfft.h"
#include "analysis/graphpar.h"
#include "analysis/statisti.h"
#include "graphwin/dialoguesgraphe.h"
#include "io/formdde.h"
#include "io/printdlg.h"
#include "io/tw3_lecture.h"
#include "io/vuedocument.h"
#include "model/compile_document.h"
#include "platform/instance.h"
#include "platform/messages.h"
#include "reglages/options.h"
#include "reglages/tavmain_etat.h"
#include "shell/constante.h"
#include "shell/indicateurU.h"
#include "shell/optionsdlg.h"
#include "shell/tavmain.h"
#include "shell/tavmain_formats.h"
#include "shell/tavmain_options.h"
#include "shell/valeurs.h"
#include "shell/varkeyb.h"
#include "util/tavutil_messages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cfenv>
#include <cstdio>
#include <memory>

bool EstOptionLigneCommande(const QString& argument)
{
    // Here absolute paths begin with "/" too: only the program's own switches ("/N", "/O" with
    // its sign, "/DDE") are switches. The shell cuts "/My Docs/a.tw3" into "/My" and
    // "Docs/a.tw3", whose first piece belongs to the file name.
    const bool connue = argument.compare(QLatin1String("/N"), Qt::CaseInsensitive) == 0 ||
                        argument.compare(QLatin1String("/DDE"), Qt::CaseInsensitive) == 0 ||
                        (argument.size() >= 2 && argument.size() <= 3 && argument[0] == QLatin1Char('/') &&
                         argument[1].toUpper() == QLatin1Char('O') && argument.indexOf(QLatin1Char('/'), 1) < 0);
    return connue && !QFileInfo::exists(argument);
}

QStringList OptionsLigneCommande(const QStringList& arguments)
{
    QStringList options;
    for (const QString& argument : arguments) {
        if (EstOptionLigneCommande(argument))
            options << argument;
    }
    return options;
}

QString TexteLigneCommande(const QStringList& arguments)
{
    QStringList morceaux;
    for (const QString& argument : arguments) {
        if (!argument.isEmpty() && !EstOptionLigneCommande(argument))
            morceaux << argument;
    }
    const QString texte = morceaux.join(QLatin1Char(' '));
    if (texte.isEmpty() || QFileInfo(texte).isAbsolute())
        return texte;
    // The running copy may have been started from another folder.
    return QDir::current().absoluteFilePath(texte);
}

bool AutoriseNouvelleInstance(const QStringList& arguments)
{
    for (const QString& argument : OptionsLigneCommande(arguments)) {
        if (argument.size() == 2 && argument[0] == QLatin1Char('/') &&
            (argument[1] == QLatin1Char('N') || argument[1] == QLatin1Char('n'))) {
            recuperationAutorisee = false;
            return true;
        }
    }
    return false;
}

bool EnvoieLigneCommande(const QString& nomServeur, const QStringList& arguments)
{
    return plateforme::EnvoieAInstance(nomServeur, TexteLigneCommande(arguments));
}

TissueInstance VerifInstanceUnique(const QStringList& arguments, const QString& nomServeur,
                                   plateforme::ServeurInstance& serveur)
{
    if (plateforme::InstanceEnCours(nomServeur)) {
        if (AutoriseNouvelleInstance(arguments)) {
            // Still a running copy: it takes the name once the first one ends, so that later
            // starts hand over to it rather than open yet another copy.
            serveur.ecoute(nomServeur);
            return TissueInstance::seconde;
        }
        if (EnvoieLigneCommande(nomServeur, arguments))
            return TissueInstance::remise;
    }
    // No copy of ours answers, or it did not take the command line: this start is a normal one
    // and opens its file itself.
    serveur.ecoute(nomServeur);
    return TissueInstance::premiere;
}

int CommandeMacroLigneCommande(const QStringList& arguments, const QString& nomService)
{
    if (arguments.isEmpty() || arguments.front().compare(QLatin1String("/DDE"), Qt::CaseInsensitive) != 0)
        return -1;
    // The shell split the line at its blanks: joined again, it is the line as typed.
    const QString macro = arguments.mid(1).join(QLatin1Char(' '));
    if (plateforme::ExecuteMacroDDE(nomService, macro))
        return 0;
    std::fputs("No running copy of the program took the macro.\n", stderr);
    return 1;
}

void EnregistreFenetresProgramme()
{
    LecteursParDefaut();
    EnregistreFenetreFourier();
    EnregistreFenetreStatistique();
    EnregistreFenetreGrapheParam();
}

void CableProgramme(TFTavinexoMain& cadre)
{
    // The autosave keeps the frame's own writer, which takes the document at once and stores it
    // from a thread of its own: no action waits on it.

    // The frame makes the page only when the set-up made at least one variable.
    cadre.services.DialogueClavier = [c = &cadre](QString& commentaire, bool& grapheMinMax) {
        return DialogueClavier(c, commentaire, grapheMinMax) && NbreGrandeurs > 0;
    };
    new TOptionsDlg(&cadre);
    CableEchange(cadre);
    CableRapports(cadre);
    new TindicateurDlg(&cadre);
    new TConstanteUnivDlg(&cadre);
    // The axes dialog waits for the first graph that asks for it: made at start, it cost every
    // start, a file given on the command line included, for a dialog many runs never open.
    CableDialoguesGraphe(nullptr, OptionsDlg);
    CableOptions(cadre);
    CableGrandeurs(cadre);
    CableSon(cadre);
    CableCourbes(cadre);
    CableChrono(cadre);
    CableVideo(cadre);
    CableWebcam();
    CableOptique(cadre);
}

int Demarre(QApplication& application)
{
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString nomMacros = plateforme::NomServiceDDE(NomServiceProgramme(), QStringLiteral("ServeurDDE"));
    if (const int code = CommandeMacroLigneCommande(arguments, nomMacros); code >= 0)
        return code;

    // The shared units, in their fixed order.
    plateforme::ServeurInstance serveur;
    if (VerifInstanceUnique(arguments, plateforme::NomServeurInstance(), serveur) == TissueInstance::remise)
        return 0;
    InitialiseTavutil(QCoreApplication::applicationFilePath());
    InitialiseEmplacementsOptions(QCoreApplication::applicationFilePath());
    // Division by zero, overflow and invalid operations give infinities and NaN, never a trap:
    // missing values and failed calculations rely on it.
    std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__GLIBC__)
    fedisableexcept(FE_ALL_EXCEPT);
#endif
    InitialisationCompile();

    QApplication::setApplicationName(QStringLiteral("Tavinexo"));
    plateforme::InstalleMessages();

    // The start-up windows, in their fixed order, kept by the frame for the whole run. The
    // options load the settings files and the outside acquisition programs right after the frame
    // has read its own part.
    TvueDocumentProgramme vue;
    FixeVueDocument(&vue);
    // The tracked-point store of the video window lives for the whole run, before any window.
    auto correctionRS = std::make_unique<TCorrectionRS>();
    CorrectionRS = correctionRS.get();
    EnregistreFenetresProgramme();
    auto cadre = std::make_unique<TFTavinexoMain>(arguments);
    CableProgramme(*cadre);
    FormDDE->EcouteMacros(nomMacros);
    QObject::connect(&serveur, &plateforme::ServeurInstance::texteRecu, cadre.get(),
                     &TFTavinexoMain::RecoitLigneCommande);
    cadre->showMaximized();

    const int code = application.exec();
    cadre.reset();
    CorrectionRS = nullptr;
    correctionRS.reset();
    FixeVueDocument(nullptr);
    FinalisationCompile();
    FinaliseTavutil();
    return code;
}
