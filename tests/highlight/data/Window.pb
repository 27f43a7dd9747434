; Fenster mit Liste – Grüße aus der Quelltruhe
EnableExplicit

#Fenster = 0
#Liste = 1

Structure Eintrag
	Name$
	Größe.i
EndStructure

Global NewList Einträge.Eintrag()

Procedure.s Beschreibung(*e.Eintrag)
	ProcedureReturn *e\Name$ + " (" + Str(*e\Größe) + " Bytes)"
EndProcedure

Procedure Füllen()
	Protected i
	For i = 1 To 10 Step 2
		AddElement(Einträge())
		Einträge()\Name$ = "Datei_" + Str(i) + ".pb"
		Einträge()\Größe = i * 1024 ; ungefähr
	Next
EndProcedure

If OpenWindow(#Fenster, 0, 0, 400, 300, "Übersicht", #PB_Window_SystemMenu|#PB_Window_ScreenCentered)
	ListViewGadget(#Liste, 10, 10, 380, 280)
	Füllen()
	ForEach Einträge()
		AddGadgetItem(#Liste, -1, Beschreibung(@Einträge()))
	Next
	Repeat : Until WaitWindowEvent() = #PB_Event_CloseWindow
EndIf
