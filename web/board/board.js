// The situation board: the latest assessment of the log's last run, kept live through the
// server's event stream. Every text from the log goes into the page as text (textContent), never
// as markup.
'use strict';

const ACTIONS = {
  Evacuate: { style: 'evacuate', colour: '#db1414' },
  Shelter: { style: 'shelter', colour: '#ff8c00' },
  None: { style: 'none', colour: '#1a9e33' },
};
const NO_ACTION = { style: 'none-given', colour: '#8c8c8c' };
const METRES_PER_MILE = 1609.344;
const SILENCE_MS = 5000; // no beat for this long: the connection is taken for lost

const state = {
  board: null,
  chosen: null, // the index of an earlier assessment picked in the timeline, else the latest
  live: false,
  lastContact: 0,
  lostAt: null,
  clockOffset: 0, // the server's clock minus this one
  source: null,
  mapped: null, // "run/index" of what the map and the plot show
};

const $ = (id) => document.getElementById(id);

function make(tag, className, text) {
  const element = document.createElement(tag);
  if (className) element.className = className;
  if (text !== undefined && text !== null) element.textContent = String(text);
  return element;
}

function number(value, digits = 4) {
  if (typeof value !== 'number' || !isFinite(value)) return '–';
  return new Intl.NumberFormat('en-US', { maximumSignificantDigits: digits }).format(value);
}

function actionOf(name) {
  return ACTIONS[name] || NO_ACTION;
}

function actionBadge(name) {
  return make('span', 'action ' + actionOf(name).style, name || 'none given');
}

function clock(date) {
  const two = (n) => String(n).padStart(2, '0');
  return two(date.getHours()) + ':' + two(date.getMinutes()) + ':' + two(date.getSeconds());
}

function ago(milliseconds) {
  const seconds = Math.max(0, Math.round(milliseconds / 1000));
  if (seconds < 60) return seconds + ' s ago';
  const minutes = Math.floor(seconds / 60);
  if (minutes < 60) return minutes + ' min ' + (seconds % 60) + ' s ago';
  const hours = Math.floor(minutes / 60);
  if (hours < 48) return hours + ' h ' + (minutes % 60) + ' min ago';
  return Math.floor(hours / 24) + ' days ago';
}

function assessments() {
  return state.board ? state.board.assessments : [];
}

function shown() {
  const all = assessments();
  if (state.chosen !== null) {
    const chosen = all.find((a) => a.index === state.chosen);
    if (chosen) return chosen;
    state.chosen = null;
  }
  return all.length ? all[all.length - 1] : null;
}

function previousOf(assessment) {
  const all = assessments();
  const at = all.indexOf(assessment);
  return at > 0 ? all[at - 1] : null;
}

function definitions(list, pairs) {
  list.replaceChildren();
  for (const [name, value] of pairs) {
    if (value === null || value === undefined || value === '') continue;
    list.append(make('dt', null, name), make('dd', null, value));
  }
}

function renderFacts(line) {
  $('title').textContent = line.title || '';
  $('run-clock').textContent = (line.date || '') + ' ' + (line.time || '');
  $('machine-time').textContent = (line.machine_time || '–').replace('T', ' ');
  const source = line.source || {};
  const chemical = source.chemical || {};
  $('chemical').textContent =
    (chemical.full_name || '–') + (chemical.abbreviation ? ' (' + chemical.abbreviation + ')' : '');
  const meteorology = line.meteorology || {};
  const field = source.field_reading;
  definitions($('release'), [
    ['Accident', source.accident],
    ['Release', (line.release || '') + (meteorology.level ? ' (' + meteorology.level + ')' : '')],
    ['Rate', number(source.release_rate_gps) + ' g/s'],
    ['Duration', number(source.release_duration_h) + ' h'],
    ['Method', source.method],
    ['Field reading', field ? field.method + ': ' + number(field.reading_ppm) + ' ppm at ' + number(field.distance_miles) + ' mi' : null],
  ]);
  definitions($('meteorology'), [
    ['Wind', 'from ' + number(meteorology.wind_from_deg) + '° at ' + number(meteorology.wind_speed_mph) + ' mph, toward ' + (meteorology.sector || '–')],
    ['Stability', meteorology.stability_class],
    ['Temperature', number(meteorology.ambient_temp_f) + ' °F'],
  ]);
  const rows = $('results').tBodies[0];
  rows.replaceChildren();
  for (const result of line.results || []) {
    const row = make('tr');
    row.append(make('td', 'distance', number(result.distance_miles) + ' mi'),
      make('td', 'concentration', number(result.concentration_ppm) + ' ppm'));
    const action = make('td', 'action-cell');
    action.append(actionBadge(result.action));
    row.append(action);
    rows.append(row);
  }
}

function renderChanges(assessment) {
  const list = $('change-list');
  list.replaceChildren();
  const previous = previousOf(assessment);
  if (!previous) {
    list.append(make('li', null, 'The first assessment of this run.'));
    return;
  }
  const now = assessment.line.results || [], before = previous.line.results || [];
  let changed = 0;
  now.forEach((result, n) => {
    const old = before[n];
    if (!old) return;
    const ratio = old.concentration_ppm > 0 ? result.concentration_ppm / old.concentration_ppm : NaN;
    const item = make('li');
    const distance = number(result.distance_miles) + ' mi: ';
    if ((old.action || null) !== (result.action || null)) {
      ++changed;
      item.className = 'changed';
      item.append(make('span', null, distance), actionBadge(old.action), make('span', null, ' → '), actionBadge(result.action));
    } else {
      item.append(make('span', null, distance + (result.action || 'none given') + ', unchanged'));
    }
    item.append(make('span', null, ', concentration × ' + number(ratio, 3)));
    list.append(item);
  });
  list.prepend(make('li', null, 'Against assessment ' + previous.index + ' of ' + (previous.line.time || '') + ': ' +
    (changed ? changed + ' distance' + (changed > 1 ? 's' : '') + ' changed action' : 'no action changed') + '.'));
}

function renderTimeline(current) {
  const list = $('timeline');
  list.replaceChildren();
  const all = assessments();
  for (let n = all.length - 1; n >= 0; --n) {
    const assessment = all[n];
    const line = assessment.line;
    const button = make('button', assessment === current ? 'shown' : '');
    button.type = 'button';
    button.dataset.index = assessment.index;
    const chemical = (line.source && line.source.chemical && line.source.chemical.abbreviation) || '';
    button.append(make('span', null, assessment.index + '. ' + (line.time || '') + ' ' + chemical +
      (n === all.length - 1 ? ' (latest)' : '') + (line.kind === 'back-calculated source' ? ' field data' : '')));
    const chips = make('span', 'chips');
    for (const result of line.results || []) chips.append(actionBadge(result.action));
    button.append(chips);
    button.addEventListener('click', () => {
      state.chosen = n === all.length - 1 ? null : assessment.index;
      render();
    });
    const item = make('li');
    item.append(button);
    list.append(item);
  }
}

function renderReports(assessment) {
  const list = $('reports');
  list.replaceChildren();
  const board = state.board;
  const cap = make('li', 'cap');
  if (board.cap) {
    const link = make('a', null, 'CAP alert of assessment ' + assessment.index + ' for the public-warning authority (XML)');
    link.href = '/api/cap.xml?run=' + encodeURIComponent(board.run_id) + '&index=' + assessment.index;
    link.download = '';
    cap.append(link);
  } else {
    cap.textContent = 'No CAP alert: board.sender is not set.';
  }
  list.append(cap);
  if (!board.paper) {
    list.append(make('li', null, 'No paper: the printer setting names no directory of a stream file per run.'));
    return;
  }
  if (!board.reports.length) list.append(make('li', null, 'Nothing printed in this run yet.'));
  for (const report of board.reports) {
    const link = make('a', null, report.index + '. ' + (report.title || 'Report') + ' (PDF)');
    link.href = '/api/report.pdf?run=' + encodeURIComponent(board.run_id) + '&index=' + report.index;
    link.target = '_blank';
    link.rel = 'noopener';
    const item = make('li');
    item.append(link);
    list.append(item);
  }
}

let map = null, mapLayers = null;

function setUpMap() {
  map = L.map('map', { attributionControl: false, zoomSnap: 0.25 });
  L.control.scale({ position: 'bottomleft', metric: true, imperial: true }).addTo(map);
  const North = L.Control.extend({
    onAdd() { return make('div', 'north', 'N ↑'); },
  });
  new North({ position: 'topright' }).addTo(map);
  if (state.board.tiles) L.tileLayer(state.board.tiles, { maxZoom: 19 }).addTo(map);
  mapLayers = L.layerGroup().addTo(map);
  map.setView([0, 0], 2);
}

function bandStyle(feature) {
  const action = actionOf(feature.properties.action);
  if (feature.geometry.type === 'LineString') return { color: '#222', weight: 2, dashArray: '6 6' };
  return { color: '#222', weight: 1, fillColor: action.colour, fillOpacity: 0.5 };
}

// A band's element is named by its action (a style's className does not reach the element).
function nameBand(feature, layer) {
  if (feature.geometry.type === 'Polygon') layer.options.className = 'band band-' + actionOf(feature.properties.action).style;
}

async function renderMap(assessment) {
  const board = state.board;
  const key = board.run_id + '/' + assessment.index;
  if (state.mapped === key) return;
  state.mapped = key;
  const note = $('map-note'), plotNote = $('plot-note'), plot = $('plot');
  if (!board.site) {
    note.textContent = 'No map: ' + board.site_problem;
    note.hidden = false;
    plotNote.textContent = 'No plot: ' + board.site_problem;
    plotNote.hidden = false;
    plot.hidden = true;
    return;
  }
  const query = '?run=' + encodeURIComponent(board.run_id) + '&index=' + assessment.index;
  plot.hidden = false;
  plotNote.hidden = true;
  plot.src = '/api/plot.png' + query;
  if (!map) setUpMap();
  const answer = await fetch('/api/zones' + query, { cache: 'no-store' });
  if (state.mapped !== key) return;
  mapLayers.clearLayers();
  if (!answer.ok) {
    note.textContent = 'No map: ' + (await answer.text());
    note.hidden = false;
    return;
  }
  note.hidden = true;
  const site = [board.site.latitude, board.site.longitude];
  const zones = L.geoJSON(await answer.json(), {
    style: bandStyle,
    onEachFeature: nameBand,
    pointToLayer: (feature, at) => L.circleMarker(at, { radius: 7, color: '#000', weight: 2, fillColor: '#fff', fillOpacity: 1, className: 'release-point' }),
  });
  for (const result of assessment.line.results || []) {
    const radius = result.distance_miles * METRES_PER_MILE;
    L.circle(site, { radius, color: '#444', weight: 1, dashArray: '3 5', fill: false, interactive: false, className: 'range-ring' })
      .addTo(mapLayers);
    // Named on the ring's east side (a degree of longitude there is shorter by the latitude's cosine).
    const east = [site[0], site[1] + radius / (111320 * Math.cos(site[0] * Math.PI / 180))];
    L.tooltip({ permanent: true, direction: 'right', className: 'ring-label', interactive: false })
      .setLatLng(east).setContent(make('span', null, number(result.distance_miles) + ' mi')).addTo(mapLayers);
  }
  zones.addTo(mapLayers);
  map.fitBounds(zones.getBounds(), { padding: [20, 20] });
}

function renderExercise(line) {
  const exercise = Boolean(line && line.exercise);
  $('exercise').hidden = !exercise;
  $('exercise-border').hidden = !exercise;
}

function render() {
  const assessment = shown();
  renderLive();
  if (!assessment) return;
  const latest = assessments()[assessments().length - 1];
  const earlier = assessment !== latest;
  $('earlier').hidden = !earlier;
  if (earlier)
    $('earlier-text').textContent = 'EARLIER ASSESSMENT ' + assessment.index + ' of ' + (assessment.line.time || '') +
      ' — NOT THE LATEST (' + latest.index + ' of ' + (latest.line.time || '') + ')';
  renderExercise(assessment.line);
  renderFacts(assessment.line);
  renderAge();
  renderChanges(assessment);
  renderTimeline(assessment);
  renderReports(assessment);
  renderMap(assessment).catch(() => { state.mapped = null; });
}

function renderAge() {
  const assessment = shown();
  if (!assessment || !assessment.line.machine_time) return;
  const written = Date.parse(assessment.line.machine_time);
  $('age').textContent = isNaN(written) ? '–' : ago(Date.now() + state.clockOffset - written);
}

function renderLive() {
  document.body.classList.toggle('stale', !state.live);
  $('not-live').hidden = state.live;
  $('not-live-since').textContent = clock(new Date(state.lostAt || Date.now()));
}

let asked = 0, applied = 0; // refreshes asked for and the latest shown: an older answer is dropped

async function refresh() {
  const mine = ++asked;
  const answer = await fetch('/api/board', { cache: 'no-store' });
  if (!answer.ok) throw new Error('the board answered ' + answer.status);
  const board = await answer.json();
  if (mine < applied) return;
  applied = mine;
  state.clockOffset = board.server_time - Date.now();
  if (state.board && state.board.run_id !== board.run_id) state.chosen = null;
  state.board = board;
  render();
}

function contact() {
  state.lastContact = Date.now();
  if (!state.live) {
    state.live = true;
    state.lostAt = null;
    renderLive();
  }
}

function lost() {
  if (state.live || state.lostAt === null) {
    state.live = false;
    state.lostAt = state.lastContact || Date.now();
    renderLive();
  }
}

// The event stream reconnects by itself; each (re)opening begins with a board event, so a page
// that was cut off catches up at once.
function connect() {
  if (state.source) state.source.close();
  const source = new EventSource('/api/events');
  state.source = source;
  source.addEventListener('board', () => {
    contact();
    refresh().catch(lost);
  });
  source.addEventListener('beat', contact);
  source.addEventListener('error', () => {
    lost();
    if (source.readyState === EventSource.CLOSED) setTimeout(connect, 1000);
  });
}

function start() {
  $('back').addEventListener('click', () => {
    state.chosen = null;
    render();
  });
  renderLive();
  connect();
  setInterval(() => {
    if (state.live && Date.now() - state.lastContact > SILENCE_MS) {
      lost();
      connect();
    }
    renderAge();
  }, 1000);
}

start();
