// The page script of the question pages. Generated pages call abc, doselecttp and
// doselecttpb when an option is chosen, doselect when the mark icon is clicked, expandIt for
// every fold-out link, and showall and hideall from the practice page's buttons. Page
// commands are sent by the pages themselves (location.href = 'happ://...').

// The inputs of an option's group: every input of the same name.
function tvGroup(input) {
  if (!input) return [];
  if (!input.tagName && input.length !== undefined) return input;
  var name = input.getAttribute('name');
  return name ? document.getElementsByName(name) : [input];
}

// The letters now chosen for an item: the values of its ticked inputs, in page order.
function tvLetters(input) {
  var group = tvGroup(input);
  var letters = '';
  for (var i = 0; i < group.length; i++) {
    var e = group[i];
    if ((e.type == 'radio' || e.type == 'checkbox') && e.checked) letters += e.value;
  }
  return letters;
}

function tvSorted(text) {
  return String(text).split('').sort().join('');
}

// The answer mark image img<k> shows the tick or the cross of its own folder.
function tvSetMark(k, right) {
  var img = document.getElementById('img' + k);
  if (!img) return;
  var src = img.getAttribute('src') || '';
  var cut = Math.max(src.lastIndexOf('/'), src.lastIndexOf('\\'));
  img.setAttribute('src', (cut >= 0 ? src.substring(0, cut + 1) : '') +
                   (right ? 'tick.gif' : 'cross.gif'));
}

// An option was clicked: the given-answer span shows the letters chosen for the item.
function abc(input, spanId) {
  var span = document.getElementById(spanId);
  if (span) span.textContent = tvLetters(input);
}

// An option was clicked: the mark shows whether the chosen letters equal the key.
function doselecttp(k, key, input) {
  tvSetMark(k, tvSorted(tvLetters(input)) == tvSorted(key));
}

// A drop-down changed: the mark shows whether its value equals the key.
function doselecttpb(k, key, select, value) {
  tvSetMark(k, String(value) == String(key));
}

// The mark icon img<n> toggles between its marked and unmarked picture.
function doselect(n) {
  var img = document.getElementById('img' + n);
  if (!img) return;
  var src = img.getAttribute('src') || '';
  var marked = '\u5df2\u7ecf\u6807\u8bb0', unmarked = '\u6807\u8bb0\u8bd5\u9898';
  if (src.indexOf(marked) >= 0) src = src.replace(marked, unmarked);
  else if (src.indexOf(unmarked) >= 0) src = src.replace(unmarked, marked);
  img.setAttribute('src', src);
}

function tvShown(e) {
  return window.getComputedStyle(e).display != 'none';
}

// A fold-out link: the element <x>Child toggles between shown and hidden.
function expandIt(x) {
  var e = document.getElementById(x + 'Child');
  if (e) e.style.display = tvShown(e) ? 'none' : 'block';
}

// Every fold-out of the page opened (show) or closed.
function tvFoldAll(show) {
  var all = document.getElementsByTagName('div');
  for (var i = 0; i < all.length; i++) {
    var e = all[i];
    if (!e.id || e.id.slice(-5) != 'Child') continue;
    if (e.className == 'child') e.style.display = show ? 'block' : 'none';
    else if (e.className == 'showchild') e.style.display = show ? 'none' : 'block';
  }
}

function showall() { tvFoldAll(true); }
function hideall() { tvFoldAll(false); }
