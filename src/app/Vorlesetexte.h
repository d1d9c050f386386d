// What a screen reader is told of the cards and pointers: each card is named
// by its caption and described by its place; the pointers are named
// "Zeiger O" and "Zeiger X" and described by the card they stand over. The
// texts follow every move and every new caption.
#pragma once

class TForm1;

// Gives the cards and pointers of Form their texts and keeps them current.
void Vorlesetexte(TForm1& Form);
