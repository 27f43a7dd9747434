; Ein Fenster mit Zeichenflaeche: die gedrueckte linke Maustaste malt Kreise.

EnableExplicit

Enumeration
  #Fenster_Haupt
EndEnumeration

Enumeration
  #Leinwand
EndEnumeration

Procedure Malen()
  Protected x.i = GetGadgetAttribute(#Leinwand, #PB_Canvas_MouseX)
  Protected y.i = GetGadgetAttribute(#Leinwand, #PB_Canvas_MouseY)
  If StartDrawing(CanvasOutput(#Leinwand))
    Circle(x, y, 6, RGB(0, 80, 80))
    StopDrawing()
  EndIf
EndProcedure

Define ereignis.i

If OpenWindow(#Fenster_Haupt, 0, 0, 400, 300, "Malen", #PB_Window_SystemMenu | #PB_Window_ScreenCentered)
  CanvasGadget(#Leinwand, 0, 0, 400, 300)
  Repeat
    ereignis = WaitWindowEvent()
    If ereignis = #PB_Event_Gadget And EventGadget() = #Leinwand
      Select EventType()
        Case #PB_EventType_LeftButtonDown
          Malen()
        Case #PB_EventType_MouseMove
          If GetGadgetAttribute(#Leinwand, #PB_Canvas_Buttons) & #PB_Canvas_LeftButton
            Malen()
          EndIf
      EndSelect
    EndIf
  Until ereignis = #PB_Event_CloseWindow
EndIf
