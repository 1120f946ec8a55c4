; The Windows setup program of handicap, built by Debian's NSIS (tools/windows/make_setup.sh):
;   makensis -DVERSION=1.2.0 -DFOLDER=<staged folder> -DICON=<handicap.ico>
;            -DOPENCARD=<open-card.exe> -DOUTFILE=<setup.exe> handicap.nsi
; It installs the folder that tools/windows/stage.sh writes (the three programs, PACE.DAT, the
; sample card, README.txt and the manuals as text), and open-card.exe (the Start-menu entry
; that asks for a card and hands it to pacecard), into a folder of the user's choosing: for the
; current user by default (the per-user programs folder, no administrator needed), or for every
; user of the machine (/AllUsers, or the first page). It adds the Start-menu entries, makes
; the card folder where the dialogue opens, registers .DRF files for the current user so that a
; double-click runs pacecard on the card, and writes the uninstaller into "Apps & features".
; The uninstaller removes what the installer added, and nothing else: the cards and the
; outputs in the card folder, and anything else put in the program folder, stay.
; /S installs and uninstalls silently; /Cards=FOLDER names the card folder (default
; Documents\Races). The uninstaller copies itself and returns at once: wait for it to end
; (or run it with _?=<program folder>, which leaves uninstall.exe behind).

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT handicap
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\handicap"
!define CLASSES "Software\Classes"
!define PROGID "handicap.DRF"
!define SHCNE_ASSOCCHANGED 0x08000000
!define SHCNF_IDLIST 0

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

Name "handicap ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "handicap ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 ProductName "handicap"
VIAddVersionKey /LANG=1033 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileDescription "Setup of handicap ${VERSION}, the pace handicapper"
VIAddVersionKey /LANG=1033 CompanyName "the handicap authors"
VIAddVersionKey /LANG=1033 LegalCopyright "Copyright 2026 the handicap authors (MIT license)"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

Var CardFolder      ; where the dialogue's console opens and open-card.exe starts
Var CardFolderMade  ; 1 when the installer made it (the uninstaller then removes it if empty)
Var InstDirGiven    ; /D= on the command line, kept over the install mode's default

!define MUI_WELCOMEPAGE_TITLE "handicap ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "This installs handicap, pace handicapping of a day's card of thoroughbred races from the DRF files you download:$\r$\n$\r$\n  handicap, the question-and-answer handicapper,$\r$\n  prnsetup, which prepares the printer,$\r$\n  pacecard, which works any number of cards at once and shows their pages in your browser.$\r$\n$\r$\nA double-click on a .DRF file will open it with pacecard."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!define MUI_PAGE_HEADER_TEXT "Program folder"
!define MUI_PAGE_HEADER_SUBTEXT "Where the programs go."
!define MUI_DIRECTORYPAGE_TEXT_TOP "The programs, PACE.DAT, the sample card, README.txt and the manuals go into this folder."
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_HEADER_TEXT "Card folder"
!define MUI_PAGE_HEADER_SUBTEXT "Where you keep the day's cards."
!define MUI_DIRECTORYPAGE_TEXT_TOP "The handicap dialogue of the Start menu opens its console in this folder, and it writes its files there (the card file, the race files, the reports). Save your DRF files here. The folder is made if it does not exist; the uninstaller never removes your cards or reports."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Card folder"
!define MUI_DIRECTORYPAGE_VARIABLE $CardFolder
!define MUI_DIRECTORYPAGE_VERIFYONLEAVE
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_FINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show README.txt"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE English

; What the installer puts in the program folder: the uninstaller removes exactly these.
!macro ProgramFiles Do
  !insertmacro ${Do} handicap.exe
  !insertmacro ${Do} prnsetup.exe
  !insertmacro ${Do} pacecard.exe
  !insertmacro ${Do} PACE.DAT
  !insertmacro ${Do} SMP1231.DRF
  !insertmacro ${Do} demo.answers
  !insertmacro ${Do} README.txt
  !insertmacro ${Do} handicap-manual.txt
  !insertmacro ${Do} prnsetup-manual.txt
  !insertmacro ${Do} pacecard-manual.txt
!macroend
!macro InstallFile NAME
  File "${FOLDER}\${NAME}"
!macroend
!macro RemoveFile NAME
  Delete "$INSTDIR\${NAME}"
!macroend

; The Start-menu entries, in the folder $SMPROGRAMS\handicap.
!define MENU "$SMPROGRAMS\handicap"
!macro MenuEntries Do
  !insertmacro ${Do} "Handicap a card with pacecard"
  !insertmacro ${Do} "handicap dialogue"
  !insertmacro ${Do} "Printer set-up (prnsetup)"
  !insertmacro ${Do} "README"
  !insertmacro ${Do} "Uninstall handicap"
!macroend
!macro RemoveEntry NAME
  Delete "${MENU}\${NAME}.lnk"
!macroend

Function .onInit
  ; The card folder in the installing user's documents, whatever the install mode.
  SetShellVarContext current
  StrCpy $CardFolder "$DOCUMENTS\Races"
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/Cards=" $1
  ${IfNot} ${Errors}
  ${AndIf} $1 != ""
    StrCpy $CardFolder $1
  ${EndIf}
  StrCpy $InstDirGiven $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${If} $InstDirGiven != ""
    StrCpy $INSTDIR $InstDirGiven
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "handicap" Install
  SetOutPath "$INSTDIR"
  !insertmacro ProgramFiles InstallFile
  File "/oname=open-card.exe" "${OPENCARD}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ${IfNot} ${FileExists} "$CardFolder\*.*"
    CreateDirectory "$CardFolder"
    StrCpy $CardFolderMade 1
  ${Else}
    StrCpy $CardFolderMade 0
  ${EndIf}

  CreateDirectory "${MENU}"
  CreateShortcut "${MENU}\Handicap a card with pacecard.lnk" "$INSTDIR\open-card.exe" "" \
    "$INSTDIR\pacecard.exe" 0 SW_SHOWNORMAL "" "Choose a DRF file: pacecard writes its reports and pages beside it and shows them in the browser"
  SetOutPath "$CardFolder"  ; the working folder of the shortcuts made next
  ; cmd /k keeps the console open when the program ends, the program folder first in its PATH,
  ; so that handicap, prnsetup and pacecard can be typed there too. (cmd takes the text between
  ; the first and the last quote as the command.)
  CreateShortcut "${MENU}\handicap dialogue.lnk" "$SYSDIR\cmd.exe" \
    '/k "set "PATH=$INSTDIR;%PATH%" & handicap.exe"' "$INSTDIR\handicap.exe" 0 SW_SHOWNORMAL "" \
    "The question-and-answer handicapper, in a console in the card folder"
  CreateShortcut "${MENU}\Printer set-up (prnsetup).lnk" "$SYSDIR\cmd.exe" \
    '/k "set "PATH=$INSTDIR;%PATH%" & prnsetup.exe"' "$INSTDIR\prnsetup.exe" 0 SW_SHOWNORMAL "" \
    "Prepares the printer for the reports, in a console in the card folder"
  SetOutPath "$INSTDIR"
  CreateShortcut "${MENU}\README.lnk" "$INSTDIR\README.txt"
  CreateShortcut "${MENU}\Uninstall handicap.lnk" "$INSTDIR\uninstall.exe" "/$MultiUser.InstallMode"

  ; .DRF for the current user: a double-click, or "Open with", runs pacecard on the card. The
  ; extension's default is taken only when no other program has it.
  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "DRF card (past performances)"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" '"$INSTDIR\pacecard.exe",0'
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open" "" "Handicap with pacecard"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\pacecard.exe" "%1"'
  WriteRegStr HKCU "${CLASSES}\.DRF\OpenWithProgids" "${PROGID}" ""
  ReadRegStr $0 HKCU "${CLASSES}\.DRF" ""
  ${If} $0 == ""
    WriteRegStr HKCU "${CLASSES}\.DRF" "" "${PROGID}"
  ${EndIf}
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i ${SHCNF_IDLIST}, p 0, p 0)'

  ; "Apps & features": the machine's list for every user, the user's own otherwise.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "handicap ${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "the handicap authors"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\pacecard.exe",0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "CardFolder" "$CardFolder"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "CardFolderMade" $CardFolderMade
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  ReadRegStr $CardFolder SHCTX "${UNINSTALL_KEY}" "CardFolder"
  ReadRegDWORD $CardFolderMade SHCTX "${UNINSTALL_KEY}" "CardFolderMade"

  !insertmacro ProgramFiles RemoveFile
  Delete "$INSTDIR\open-card.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"  ; only when nothing else is left in it

  !insertmacro MenuEntries RemoveEntry
  RMDir "${MENU}"

  ; The card folder goes only if the installer made it and it holds nothing.
  ${If} $CardFolderMade == 1
  ${AndIf} $CardFolder != ""
    RMDir "$CardFolder"
  ${EndIf}

  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
  DeleteRegValue HKCU "${CLASSES}\.DRF\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.DRF\OpenWithProgids"
  ReadRegStr $0 HKCU "${CLASSES}\.DRF" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue HKCU "${CLASSES}\.DRF" ""
  ${EndIf}
  DeleteRegKey /ifempty HKCU "${CLASSES}\.DRF"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i ${SHCNF_IDLIST}, p 0, p 0)'

  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; The current user's programs folder and list of uninstallers, when this install made them
  ; and nothing else is in them.
  ${If} $MultiUser.InstallMode == CurrentUser
    DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
    GetKnownFolderPath $0 {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB}  ; FOLDERID_UserProgramFiles
    StrCmp $0 "" 0 +2
    StrCpy $0 "$LOCALAPPDATA\Programs"  ; where the install mode put it then
    RMDir "$0"
  ${EndIf}
SectionEnd
