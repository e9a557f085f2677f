#pragma once
// Gives the dialogs that open the default colours, vectors and graph unit dialogs their hooks.
class TFcoordonneesPhys;
class TOptionsDlg;

// Fills the axes dialog's hooks and the options dialog's default colours button (either may be
// null).
void CableDialoguesGraphe(TFcoordonneesPhys* coordonnees, TOptionsDlg* options);
