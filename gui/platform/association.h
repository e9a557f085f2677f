#pragma once
// The desktop's knowledge of the program's documents: a MIME type for "*.tw3" files and the
// program's desktop entry that opens them.
#include <QString>

namespace plateforme {

// The MIME type given to "*.tw3" files when the desktop knows none for them.
inline const QString typeMimeTw3 = QStringLiteral("application/tavinexo");

// The MIME type the desktop gives to "*.tw3" files; empty when it knows none.
QString TypeMimeTw3Connu();

// Under the user's data folder `dossierDonnees`: declares typeMimeTw3 for "*.tw3" unless the
// desktop already has another type for them (`typeConnu`, which then keeps its name), and writes
// the desktop entry that opens the type with `programme`. Each step goes on whatever the one
// before did; errors are ignored. A file that already says the same is not rewritten, and the
// desktop's MIME database is brought up to date (by a tool left running on its own) only when
// the type was written. True when a file was written.
bool EcritAssociationFichier(const QString& dossierDonnees, const QString& programme,
                             const QString& typeConnu = TypeMimeTw3Connu());

// The same, once the files in place are found to differ from what they would say for
// `programme`: unchanged files cost no look into the desktop's MIME database.
bool MetAJourAssociationFichier(const QString& dossierDonnees, const QString& programme);

} // namespace plateforme
