#pragma once
// What the variables graph window's block of the native document and its element of the XML
// document share: the state the window is put in before either is read, and the axis quantities
// found again from the names read.
class TFgrapheVariab;
class TgrapheTav;

// One graph, no animation, the standard tool, no world with an axis quantity or a range, no page
// with a fitted model, lines one pixel wide.
void EtatAvantLectureConfig(TFgrapheVariab& fenetre);
// Each curve setting of G takes the indexes of the quantities it names, and their worlds those
// quantities as axes; a name that names nothing leaves index 127 and the world without one. No
// curve setting keeps the sonogram mode, which only the spectrum makes.
void LieAxesConfig(TgrapheTav& G);
// The vector scale in the whole hundredths the options offer, as both documents keep it: rounded,
// for a chosen 0.29 is a little less than 29 hundredths in binary.
int CentiemesEchelleVecteur();
// The slider of each animation parameter 0..n-1 spans the steps of its parameter.
void BornesCurseursAnimation(int n);

// Records the window's block with the native document and its element with the XML document:
// written while the window exists, read by it. The last window made holds them until it is
// destroyed.
void EnregistreBlocGrapheVar(TFgrapheVariab* fenetre);
void RetireBlocGrapheVar(const TFgrapheVariab* fenetre);
