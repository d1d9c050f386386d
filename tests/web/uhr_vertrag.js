// The outside of tests/web/uhr_vertrag.cpp: a timer that posts a click into
// the back end's input queue, as a page's listener does.
mergeInto(LibraryManager.library, {
  gd_test_click_later__deps: ['$GD'],
  gd_test_click_later: function(ms) {
    var id = Math.max.apply(null, Object.keys(GD.els).map(Number));
    setTimeout(function() { GD.post(GD.CLICK, id); }, ms);
  },
});
