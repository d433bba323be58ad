# Scenario of the DLL search. Windows looks in the program's folder first for a DLL that a system
# component loads by bare name into the program after it started (an input method's msctf.dll, a
# shell extension's helpers), and the portable program runs from wherever it was unpacked. So a
# stand-in msctf.dll is planted beside the program and in its working folder, and Wine is told to
# prefer such a copy over its own; the user opens every dialog and a link, and a component's
# load by name is made in the running program. The program must take System32's copy; the same
# program built without its entry point's restriction must take the planted one, or the scenario
# proves nothing.
#
# Why the load is made by the probe: under Wine 8 the libraries that the dialogs themselves pull
# in after start-up (msimg32, uxtheme, ole32) come through the delay-load path of Wine's own DLLs,
# which looks in the program's folder whatever the process asked for (measured: a planted
# msimg32.dll is loaded into the restricted program too). Windows applies the restriction to
# those loads as well; Wine applies it to LoadLibrary, which the probe calls in the program.

PLANTED_MARKER=planted-msctf-was-loaded

# run_with_planted_dll EXE_FILE: starts EXE_FILE, copied as Vesparo.exe into a folder of its own
# next to the planted msctf.dll (another copy waits in the working folder), opens every dialog and
# a link, has msctf.dll loaded by name in the program, and quits. Sets PLANTED_LOADED to the
# marker's text (the path of the copy that ran) or empty, and PLANTED_MODULES to the msctf.dll
# files the process held.
run_with_planted_dll() {
  local planted app
  planted=$E2E_BUILD/planted/msctf.dll
  app=$SCEN_DIR/app-$(basename "$1" .exe)
  mkdir -p "$app"
  cp "$1" "$app/Vesparo.exe" && cp "$planted" "$app/" && cp "$planted" "$WORKDIR/" \
    || fail "could not plant msctf.dll"
  rm -f "$WORKDIR/$PLANTED_MARKER"
  EXE=$app/Vesparo.exe
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;msctf=n,b" start_program

  open_about_box
  local about report
  about=$(field hwnd "$ABOUT_RECORD")
  click_control "$about" "$IDC_PRODUCT_LINK"   # a link: the shell opens it (Wine hands it to winebrowser)
  sleep 1
  click_control "$about" "$IDOK"
  expect_gone "OK did not close the About box" --title "$ABOUT_TITLE"
  open_conversion_by_double_click "$PROGRAM_ICON" "$PROGRAM_WINPID"
  DIALOG_HWND=$(field hwnd "$CONVERSION_RECORD")
  click_control "$DIALOG_HWND" "$IDC_DAY_EDIT"
  type_text "21022000213600"
  wait_control_text "$IDC_DECIMAL_DAY_LABEL" "${JOUR_DECIMAL}21.90000000"
  open_report_dialog "$DIALOG_HWND"
  report=$WINDOW_HWND
  [[ -f $WORKDIR/$PLANTED_MARKER ]] && fail "the dialogs alone loaded the planted DLL: $(cat "$WORKDIR/$PLANTED_MARKER")"

  probe load-in "$PROGRAM_WINPID" msctf.dll >/dev/null || fail "msctf.dll could not be loaded in the program"
  PLANTED_MODULES=$(probe modules "$PROGRAM_WINPID" | while read -r line; do
                      unhex "$(field path "$line")"; echo; done | grep -i 'msctf\.dll$')
  click_control "$report" "$IDCANCEL"   # "Ignorer la mesure"
  expect_gone "the report dialog did not close" --title "$REPORT_TITLE"
  press_keys Escape
  quit_through_menu "$PROGRAM_ICON" "$PROGRAM_WINPID" "$PROGRAM_PID"
  PLANTED_LOADED=$(cat "$WORKDIR/$PLANTED_MARKER" 2>/dev/null)
}

scenario_dll_search_keeps_planted_dll_out() {
  has_dialog "$IDD_CONVERSION" && has_dialog "$IDD_ABOUT" || skip "the dialogs are not built"
  local program=$EXE unhardened
  unhardened=$E2E_BUILD/VesparoUnhardened.exe
  [[ -f $unhardened && -f $E2E_BUILD/planted/msctf.dll ]] \
    || skip "the planted msctf.dll or the unrestricted build is missing in $E2E_BUILD"

  run_with_planted_dll "$unhardened"
  [[ -n $PLANTED_LOADED ]] || fail "the build without the restriction did not load the planted DLL: the scenario cannot tell"
  log "ok: without the restriction the program loads the planted copy: $PLANTED_LOADED"

  run_with_planted_dll "$program"
  [[ -z $PLANTED_LOADED ]] || fail "the program loaded the planted DLL: $PLANTED_LOADED"
  [[ $PLANTED_MODULES =~ ^[Cc]:\\windows\\system32\\msctf\.dll$ ]] \
    || fail "msctf.dll should come from System32 only; the process held: ${PLANTED_MODULES:-none}"
  log "ok: the program took msctf.dll from System32 ($PLANTED_MODULES), never a planted copy"
}
