// What a screen reader is told of the cards and pointers. Each card is named
// by its caption and described by its slot in the slot table and its state:
// "Karte auf Platz 3", with ", unter der Reihe" or ", über der Reihe" while
// it is out of the row, ", sortiert" while it is lime and ", Pivot" while it
// is aqua. A card keeps its slot until the exchange that moves it is over,
// so no card is renumbered while another one moves. The pointers are named
// "Zeiger O" and "Zeiger X" and described by the slot they last pointed at,
// with the card that slot holds now ("über Karte 25 auf Platz 1"); at home,
// by the card of the row below their middle. The texts follow every write
// and every exchange of the slot table.
#pragma once

class TForm1;

// Gives the cards and pointers of Form their texts and keeps them current.
void Vorlesetexte(TForm1& Form);
